/*
 * Keeps the balance in the store and in a shared CoinState, and shows it on screen. Spending and
 * adding both reread the store first, then write the new balance to both places. Only adding
 * animates: the balance is final at once, and the counting routine merely catches up on the
 * display.
 */
#include "state/CoinHolder.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "state/grants.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {

// From 0 to 5 the duration is 0.4 s and the step 5 / (0.4 / 0.06) = 0.75. From 25 coins on, the 2
// s cap makes the steps larger instead. Equal ends give a step of 0, avoiding a division by zero.
CountingSteps::CountingSteps(int from, int to) : end_(to) {
    double diff = static_cast<double>(to) - from;
    left_ = std::fabs(diff);
    double duration = std::min(left_ / 5 * 0.4, 2.0);
    step_ = left_ > 0 ? diff / (duration / 0.06) : 0;
    shown_ = from;
}

bool CountingSteps::next(int& shown) {
    if (left_ <= 0) return false;
    // The distance left decides the end: 5 coins at 0.75 take seven calls, showing 0, 1, 2, 3, 3,
    // 4, 5, with the last clamped from 5.25.
    left_ -= std::fabs(step_);
    shown_ += step_;
    if ((step_ > 0 && shown_ > end_) || (step_ < 0 && shown_ < end_)) shown_ = end_;
    // 0.06 has no exact binary form: 4 x 0.75 must read 3, not 2.999...
    double nudged = shown_ + (step_ > 0 ? 1e-6 : -1e-6);
    shown = static_cast<int>(step_ > 0 ? std::min<double>(std::trunc(nudged), end_)
                                       : std::max<double>(std::trunc(nudged), end_));
    return true;
}

CoinHolder* CoinHolder::on_screen(engine::World& world) {
    engine::SceneObject* o = world.find("CoinHolderObject");
    return o ? o->get_component<CoinHolder>() : nullptr;
}

void CoinHolder::spend(engine::World& world, int coin) {
    CoinState& s = world.service_or_make<CoinState>();
    engine::Store& store = world.store();
    s.BuyResult = false;
    s.myCoins = store.get_int(keys::Coins);
    // Widened so that the subtraction cannot overflow. From 100 coins, a price of 30 leaves 70,
    // while 130 gives -30 and is refused with the balance unchanged.
    long long left = static_cast<long long>(s.myCoins) - coin;
    if (left >= 0 && left <= s.myCoins) {  // a negative price never adds coins
        s.myCoins = static_cast<int>(left);
        s.BuyResult = true;
    }
    store.set_int(keys::Coins, s.myCoins);
}

void CoinHolder::setCoins(int firstCoins) {
    myCoins(world()) = firstCoins;
    show_now(firstCoins);
}

void CoinHolder::RemoveCoin(int coin) {
    spend(world(), coin);
    show_now(myCoins(world()));
}

void CoinHolder::AddCoin(int value) {
    engine::Store& store = world().store();
    int& coins = myCoins(world());
    coins = store.get_int(keys::Coins);
    int target = add_reward(coins, value);
    stop_routine(counting_);
    // The count must start before the next line, because coins refers to the shared balance and
    // still holds the old value here.
    counting_ = start_routine(count(coins, target));
    coins = target;
    store.set_int(keys::Coins, coins);
}

void CoinHolder::changCoinText() { show_now(myCoins(world())); }

void CoinHolder::show_now(int coins) {
    // A count left running would overwrite the direct value at its next step.
    stop_routine(counting_);
    counting_ = {};
    show(coins);
}

void CoinHolder::show(int coins) { ui::show(CoinTextObj.get(), coins); }

engine::Routine CoinHolder::count(int from, int to) {
    CountingSteps steps(from, to);
    int shown = from;
    while (steps.next(shown)) {
        show(shown);
        co_await engine::wait_real_seconds(CountingSteps::interval);
    }
    // Also covers equal ends, where the loop shows nothing.
    show(to);
}

void CoinHolder::describe(engine::Describe<CoinHolder>& d) {
    d.field("CoinTextObj", &CoinHolder::CoinTextObj)
        .op("setCoins", &CoinHolder::setCoins)
        .op("RemoveCoin", &CoinHolder::RemoveCoin)
        .op("AddCoin", &CoinHolder::AddCoin)
        .op("changCoinText", &CoinHolder::changCoinText);
}

}  // namespace state
