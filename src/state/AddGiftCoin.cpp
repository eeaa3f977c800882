/*
 * Pays coins on request and then refuses until enough time has built up. on_frame() runs the timer
 * and opens the gate; AddCoin() pays through the coin holder or straight into the store, plays a
 * sound and closes the gate.
 */
#include "state/AddGiftCoin.h"

#include "engine/world.h"
#include "state/CoinHolder.h"
#include "state/grants.h"
#include "state/keys.h"
#include "state/sound.h"

namespace state {

void AddGiftCoin::on_frame() {
    time += world().time().delta();
    if (time >= RewardTime) {
        time = 0;
        allowaddCoin = true;
    }
}

void AddGiftCoin::AddCoin(int GiftNumber) {
    if (!allowaddCoin) return;
    // Through the holder when the screen has one, so the balance shown counts up too.
    if (CoinHolder* holder = CoinHolder::on_screen(world())) {
        holder->AddCoin(GiftNumber);
    } else {
        engine::Store& store = world().store();
        store.set_int(keys::Coins, add_reward(store.get_int(keys::Coins), GiftNumber));
    }
    play_at_point(world(), successSound, transform().position(), 0.25f, "AddGiftCoin");
    allowaddCoin = false;
    // on_frame() keeps counting while a reward waits, so the timer may be partway when it is
    // taken. Restarting it gives the full wait, 8 seconds by default.
    time = 0;
}

void AddGiftCoin::describe(engine::Describe<AddGiftCoin>& d) {
    d.field("RewardTime", &AddGiftCoin::RewardTime)
        .field("allowaddCoin", &AddGiftCoin::allowaddCoin)
        .field("time", &AddGiftCoin::time)
        .field("successSound", &AddGiftCoin::successSound)
        .op("AddCoin", &AddGiftCoin::AddCoin);
}

}  // namespace state
