/*
 * Makes bulk changes to the stored game state and does the overflow-proof sums for coins and
 * stocks. The grants write only to the store; save_all_on_screen instead starts from the live
 * stock manager.
 */
#include "state/grants.h"

#include <algorithm>
#include <climits>

#include "engine/store.h"
#include "engine/world.h"
#include "state/keys.h"
#include "state/weaponeCounter.h"

namespace state {

// Starts at 2 because stage 1 uses a different word, "Unlock", which grant_full_option writes
// itself.
void unlock_stages(engine::Store& store) {
    for (int n = 2; n <= keys::StageCount; ++n) store.set_string(keys::stage(n), keys::UnLocked);
}

void grant_full_option(engine::Store& store) {
    store.set_string(keys::FullOption, keys::True);
    for (const keys::WeaponKind& w : keys::weapons) {
        store.set_int(w.stock, 100000);
        // A weapon kind lacking one of the three bars has an empty key there, which must not be
        // written.
        for (std::string_view bar : w.bars)
            if (!bar.empty()) store.set_int(bar, 8);
    }
    store.set_string(keys::stage(1), keys::Unlock);
    unlock_stages(store);
}

bool flag_is_false(const engine::Store& store, std::string_view key) { return store.get_string(key) == keys::False; }

int add_saturated(int a, int b) {
    // Widened before adding, so the sum cannot overflow: INT_MAX + 1 is computed exactly, then cut
    // back to INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

int add_reward(int coins, int value) {
    int sum = add_saturated(coins, value);
    // Coins 50 with value -80 give 0, while coins -20 with value -5 stay at -20.
    if (value < 0 && sum < 0) return std::min(coins, 0);  // nor lower than an overdrawn balance was
    return sum;
}

void save_all_on_screen(engine::World& world) {
    if (engine::SceneObject* list = world.find("WeaponeList"))
        if (auto* counter = list->get_component<weaponeCounter>()) counter->SaveAllParameter();
}

}  // namespace state
