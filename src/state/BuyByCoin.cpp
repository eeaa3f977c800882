/*
 * Sells upgrades, units and unlocks for coins. Each purchase first checks that there is something
 * to sell, then calls spend(), and hands over the goods only if that succeeded. The outcome of a
 * payment is read back through CoinHolder::BuyResult() for the world. A purchase refused
 * beforehand goes through bail_out() and never reaches the step that plays the sound and opens the
 * dialog for missing coins.
 */
#include "state/BuyByCoin.h"

#include "engine/world.h"
#include "state/CoinHolder.h"
#include "state/UpgradeBar.h"
#include "state/grants.h"
#include "state/keys.h"
#include "state/sound.h"
#include "state/weaponeCounter.h"
#include "state/widgets.h"

namespace state {

bool BuyByCoin::spend() {
    if (CoinHolder* holder = CoinHolder::on_screen(world())) holder->RemoveCoin(payment);
    else CoinHolder::spend(world(), payment);
    // Has to follow the payment, because it reads the payment's outcome to choose the sound and
    // the dialog.
    checkNeedMoreCoinToShowDialoge();
    return CoinHolder::BuyResult(world());
}

void BuyByCoin::bail_out() {
    CoinHolder::bail_out(world());
    // Cleared here too, so the field does not keep the true of an earlier purchase.
    buyResult = false;
}

void BuyByCoin::checkNeedMoreCoinToShowDialoge() {
    buyResult = CoinHolder::BuyResult(world());
    play_at_point(world(), buyResult ? successSound : failureSound, transform().position(), 0.5f, "BuyByCoin");
    if (!buyResult)
        if (engine::SceneObject* dialog = needMoreCoinDialog.get()) dialog->set_active(true);
}

void BuyByCoin::BuyBar() {
    engine::SceneObject* parent = transform().parent();
    UpgradeBar* bar = parent ? parent->get_component<UpgradeBar>() : nullptr;
    // A Value of 7 can still be raised, 8 cannot. A missing parent or bar is refused in the same
    // way, before any coins are taken.
    if (!bar || bar->Value > 7) return bail_out();  // a full bar spends nothing
    if (spend()) bar->IncrementValue();
}

void BuyByCoin::Buy() {
    // An offer of no units (or fewer: an offer never takes stock away), or a count that
    // cannot be read, would take coins for nothing.
    if (HowMany <= 0) return bail_out();
    // Read before paying, so that an unreadable count stops the purchase while the coins are still
    // there.
    auto count = ui::shown_int(total.get());
    if (!count) return bail_out();
    bool bought = spend();
    if (bought) ui::show(total.get(), add_saturated(*count, HowMany));
    // Comes after the new count is shown, and runs even when the payment failed.
    save_all_on_screen(world());
}

// True means that the coins are spent and the caller must now grant the unlock; the flag itself is
// not written here.
bool BuyByCoin::buy_unlock(std::string_view flag) {
    if (!flag_is_false(world().store(), flag)) {  // owned, or store not set up
        bail_out();
        return false;
    }
    return spend();
}

void BuyByCoin::show_success() {
    if (engine::SceneObject* dialog = SuccessDialog.get()) dialog->set_active(true);
}

void BuyByCoin::BuyFullOption() {
    if (!buy_unlock(keys::FullOption)) return;
    engine::SceneObject* list = world().find("WeaponeList");
    // The counter on "WeaponeList" does the granting when it is present; without the object or the
    // component, the grant goes straight to the store.
    if (auto* counter = list ? list->get_component<weaponeCounter>() : nullptr) counter->doFullOption();
    else grant_full_option(world().store());
    show_success();
}

void BuyByCoin::BuyFullBuyOpenAllStage() {
    if (!buy_unlock(keys::OpenAllStages)) return;
    // Setting the flag is what makes buy_unlock() refuse a second purchase without spending.
    world().store().set_string(keys::OpenAllStages, keys::True);
    unlock_stages(world().store());
    show_success();
}

void BuyByCoin::BuyFullHeath() {
    if (!buy_unlock(keys::FullLife)) return;
    world().store().set_string(keys::FullLife, keys::True);
    show_success();
}

void BuyByCoin::describe(engine::Describe<BuyByCoin>& d) {
    d.field("payment", &BuyByCoin::payment)
        .field("total", &BuyByCoin::total)
        .field("HowMany", &BuyByCoin::HowMany)
        .field("successSound", &BuyByCoin::successSound)
        .field("failureSound", &BuyByCoin::failureSound)
        .field("needMoreCoinDialog", &BuyByCoin::needMoreCoinDialog)
        .field("SuccessDialog", &BuyByCoin::SuccessDialog)
        .field("buyResult", &BuyByCoin::buyResult)
        .op("BuyBar", &BuyByCoin::BuyBar)
        .op("Buy", &BuyByCoin::Buy)
        .op("BuyFullOption", &BuyByCoin::BuyFullOption)
        .op("BuyFullBuyOpenAllStage", &BuyByCoin::BuyFullBuyOpenAllStage)
        .op("BuyFullHeath", &BuyByCoin::BuyFullHeath);
}

}  // namespace state
