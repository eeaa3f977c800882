/*
 * Exercises the coin shop through its components: balances, stocks and flags live in the key
 * store, and a spend compares the price with the stored balance and leaves its outcome in a result
 * flag that grants read later. The tests build the components in a world, call them directly, and
 * judge them by the store, the texts on screen and the recorded sounds. The screen can lag behind
 * the store, because a reward is saved before its count has finished. Unlock flags are strings,
 * and an unlock acts only while its flag reads "False".
 */
#include <cmath>

// Coins, buy buttons, offers, bars and the coin reward.
#include "engine/log.h"
#include "fixture.h"
#include "state/AddGiftCoin.h"
#include "state/BuyByCoin.h"
#include "state/ChangeBuyText.h"
#include "state/DiamondBuy.h"
#include "state/UpgradeBar.h"
#include "state/keys.h"
#include "state/weaponeCounter.h"

namespace state::test {
namespace {

class StateEconomy : public StateTest {
protected:
    // A bar with its eight segments and a buy button under it.
    UpgradeBar& bar(int value, BuyByCoin** buyer) {
        engine::SceneObject& o = world.create("RocketsPowerBar");
        auto& b = world.add<UpgradeBar>(o);
        b.Value = value;
        for (int i = 1; i <= 8; ++i) world.add<engine::Image>(world.create(std::to_string(i), &o));
        // The button sits under the bar it raises, as BuyBar() is given no target. The caller gets
        // a pointer to a component that the world owns.
        engine::SceneObject& button = world.create("Buy", &o);
        *buyer = &world.add<BuyByCoin>(button);
        return b;
    }
};

TEST_F(StateEconomy, SpendSucceedsOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        int balance, price;
        bool bought;
        int left;
    };
    // A price equal to the balance is covered and leaves 0, and a free item can be bought with 0
    // coins. A negative price is refused, or 5 - -10 would pay out and leave 15. The smallest int
    // minus 1 would overflow, so the comparison has to come before the subtraction.
    for (Case c : {Case{100, 100, true, 0}, Case{100, 101, false, 100}, Case{0, 0, true, 0},
                   Case{5, -10, false, 5}, Case{-2147483647 - 1, 1, false, -2147483647 - 1}}) {
        store().set_int(keys::Coins, c.balance);
        CoinHolder::spend(world, c.price);
        EXPECT_EQ(CoinHolder::BuyResult(world), c.bought) << c.balance << " - " << c.price;
        EXPECT_EQ(store().get_int(keys::Coins), c.left);
        EXPECT_EQ(CoinHolder::myCoins(world), c.left);
    }
}

TEST_F(StateEconomy, FailedPurchaseShowsTheNeedMoreCoinsDialogAndPlaysTheFailure) {
    CoinHolder& holder = coin_holder();
    store().set_int(keys::Coins, 30);
    engine::SceneObject& dialog = world.create("NeedMore");
    dialog.set_active(false);
    BuyByCoin* buyer = nullptr;
    UpgradeBar& b = bar(3, &buyer);
    buyer->payment = 50;
    buyer->failureSound = "ui_click";
    buyer->needMoreCoinDialog = &dialog;
    world.step();
    buyer->BuyBar();
    // 30 coins do not cover 50, so the bar stays at 3 and the dialog opens.
    EXPECT_EQ(b.Value, 3);
    EXPECT_TRUE(dialog.active_self());
    EXPECT_FALSE(buyer->buyResult);
    // Exactly one sound, so nothing else is played beside the failure.
    const auto played = audio().events(engine::AudioEventKind::PlayAtPoint);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "ui_click");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_EQ(coins_shown(), "30");
    (void)holder;
}

TEST_F(StateEconomy, BarBuysUpToEightThenSpendsNothing) {
    coin_holder();
    store().set_int(keys::Coins, 100);
    BuyByCoin* buyer = nullptr;
    UpgradeBar& b = bar(7, &buyer);
    buyer->payment = 10;
    world.step();
    buyer->BuyBar();
    EXPECT_EQ(b.Value, 8);
    EXPECT_EQ(store().get_int(keys::Coins), 90);
    // The bar is full at 8, so this call has to stop before the spend; otherwise the balance would
    // fall from 90 to 80.
    buyer->BuyBar();
    EXPECT_EQ(b.Value, 8);
    EXPECT_EQ(store().get_int(keys::Coins), 90);
}

TEST_F(StateEconomy, RedrawLightsValueSegmentsAlongTheGradientAndGreysTheRest) {
    BuyByCoin* buyer = nullptr;
    UpgradeBar& b = bar(3, &buyer);
    world.step();
    EXPECT_EQ(b.drawn()[0], (engine::Color{0.6f, 1, 0.6f, 1}));  // t = 0: light green
    engine::Color second = b.GetGradientColor(1.0f / 7);
    // Segment i takes the gradient at i / 7, which puts the first at 0 and the eighth at 1. With a
    // value of 3, indices 0 to 2 are lit and 3 to 7 are grey.
    EXPECT_EQ(b.drawn()[1], second);
    EXPECT_LT(second.r, 0.6f);  // toward green
    for (size_t j = 3; j < 8; ++j) EXPECT_EQ(b.drawn()[j], UpgradeBar::Grey);
    // Read from the Image itself, to show that the colour reaches the scene and not just the
    // drawn() record.
    EXPECT_EQ(b.bars()[2]->get_component<engine::Image>()->color, b.GetGradientColor(2.0f / 7));
    EXPECT_EQ(b.GetGradientColor(1), (engine::Color{1, 0, 0, 1}));  // the eighth is red
    // Out-of-range values and parameters draw within the eight segments.
    for (int v : {-5, 9, 2147483647}) {
        b.Value = v;
        b.UpgradeValue();
    }
    // The last value tried was 2147483647, so the bar is drawn full.
    EXPECT_EQ(b.drawn()[7], b.GetGradientColor(1));
    EXPECT_EQ(b.GetGradientColor(-3), b.GetGradientColor(0));
    // NaN compares false with every number, so an ordinary clamp can let it through; it has to
    // draw as the start of the gradient.
    EXPECT_EQ(b.GetGradientColor(std::nanf("")), b.GetGradientColor(0));
}

TEST_F(StateEconomy, StockOfferConfiguresTheBuyButtonAndTheBuyRaisesAndSavesTheCount) {
    coin_holder();
    store().set_int(keys::Coins, 500);
    store().set_int(keys::Rockets, 7);
    engine::SceneObject& list = world.create("Offers");
    engine::SceneObject& other = world.create("Offer10", &list);
    other.set_tag("Btn");
    world.add<engine::Image>(other);
    text_object("label", "10 عدد", &other);
    engine::SceneObject& offer = world.create("Offer50", &list);
    offer.set_tag("Btn");
    world.add<engine::Image>(offer);
    text_object("label", "50 عدد", &offer);
    text_object("price", "۲۰۰ سکه", &offer);
    auto& change = world.add<ChangeBuyText>(offer);

    engine::SceneObject& buy = world.create("BuyRockets");
    text_object("BuyLabel", "", &buy);
    auto& buyer = world.add<BuyByCoin>(buy);
    engine::SceneObject& total = text_object("RocketsTotal", "7");
    buyer.total = &total;
    change.buyButton = &buy;

    // The amounts come from the offer's own texts, 50 from the label and 200 from the price, so
    // Persian digits have to be read as well as Western ones.
    change.buttonText();
    EXPECT_EQ(buyer.HowMany, 50);
    EXPECT_EQ(buyer.payment, 200);
    EXPECT_EQ(text_of(world.object("BuyLabel")), "خرید 50 عدد");
    // Both offers carry the Btn tag; choosing one turns it green and its sibling grey.
    EXPECT_EQ(offer.get_component<engine::Image>()->color, ChangeBuyText::Green);
    EXPECT_EQ(other.get_component<engine::Image>()->color, ChangeBuyText::Grey);
    EXPECT_EQ(offer.transform().find("label")->get_component<platform::RtlText>()->color, ChangeBuyText::Black);

    // The stock manager saves what the screen shows.
    engine::SceneObject& manager = world.create("WeaponeList");
    world.add<weaponeCounter>(manager).Rockets = &total;
    // 7 + 50 gives 57 units, and 500 - 200 leaves 300 coins.
    buyer.Buy();
    EXPECT_EQ(text_of(total), "57");
    EXPECT_EQ(store().get_int(keys::Coins), 300);
    EXPECT_EQ(store().get_int(keys::Rockets), 57);
}

// A purchase that stops early takes no coins, changes no stock, and leaves the spend
// result false, so a grant in the same click list after it gives nothing away.
TEST_F(StateEconomy, PurchasesThatCannotBuySpendNothingAndLeaveNoResultForAGrant) {
    struct Case {
        const char* what;
        const char* price;  // the offer's price text
        const char* shown;  // the stock count on the screen
        int how_many;       // set after the offer when not 1
    };
    const Case cases[] = {
        {"a price that cannot be read", "رایگان", "7", 1},
        {"no units", "40 سکه", "7", 0},
        {"a negative count", "40 سکه", "7", -5},
        {"a count on screen that cannot be read", "40 سکه", "", 1},
    };
    coin_holder();
    auto& grant = world.add<DiamondBuy>(world.create("Diamond"));
    engine::SceneObject& offer = world.create("Offer");
    text_object("label", "5 عدد", &offer);
    engine::SceneObject& price = text_object("price", "", &offer);
    auto& change = world.add<ChangeBuyText>(offer);
    engine::SceneObject& buy = world.create("Buy");
    auto& buyer = world.add<BuyByCoin>(buy);
    engine::SceneObject& total = text_object("Total");
    buyer.total = &total;
    change.buyButton = &buy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 100 covers the 40 asked, so where the price can be read, a refusal is not for want of
        // coins.
        store().set_int(keys::Coins, 100);
        store().set_string(keys::FullOption, keys::False);
        price.get_component<platform::RtlText>()->set_text(c.price);
        total.get_component<platform::RtlText>()->set_text(c.shown);
        change.buttonText();
        // Must follow buttonText(), which sets HowMany from the label and would overwrite it.
        if (c.how_many != 1) buyer.HowMany = c.how_many;
        // Starting from true exposes a stale result: a Buy() that returned without touching it
        // would let the grant below go through.
        CoinHolder::BuyResult(world) = true;  // an earlier purchase succeeded
        buyer.Buy();
        grant.DoFullOption();
        EXPECT_EQ(store().get_int(keys::Coins), 100);
        EXPECT_EQ(text_of(total), c.shown);
        EXPECT_FALSE(buyer.buyResult);
        EXPECT_EQ(store().get_string(keys::FullOption), "False");
    }
}

TEST_F(StateEconomy, ANegativeCoinRewardNeverTakesTheBalanceBelowZero) {
    auto& gift = world.add<AddGiftCoin>(world.create("Gift"));
    store().set_int(keys::Coins, 30);
    gift.AddCoin(-100);  // a screen without a coin holder
    EXPECT_EQ(store().get_int(keys::Coins), 0);
    CoinHolder& holder = coin_holder();
    store().set_int(keys::Coins, 30);
    // 30 - 100 would be -70, but the stored balance stops at 0.
    holder.AddCoin(-100);
    // Gives the display time to finish counting down before it is read.
    world.step_seconds(3);
    EXPECT_EQ(store().get_int(keys::Coins), 0);
    EXPECT_EQ(coins_shown(), "0");
    holder.AddCoin(-5);  // a reward of 5 taken back from 0 leaves 0
    EXPECT_EQ(store().get_int(keys::Coins), 0);
}

TEST_F(StateEconomy, UnlocksActOnceWhileTheirFlagReadsFalse) {
    coin_holder();
    store().set_int(keys::Coins, 1000);
    auto& buyer = world.add<BuyByCoin>(world.create("Buy"));
    buyer.payment = 300;
    buyer.BuyFullBuyOpenAllStage();  // store not set up: "" is not "False"
    EXPECT_EQ(store().get_int(keys::Coins), 1000);

    for (auto flag : {keys::OpenAllStages, keys::FullOption, keys::FullLife}) store().set_string(flag, keys::False);
    buyer.BuyFullBuyOpenAllStage();
    // The first call set the flag to "True", so the second neither acts nor pays: 1000 - 300 is
    // taken once.
    buyer.BuyFullBuyOpenAllStage();
    EXPECT_EQ(store().get_int(keys::Coins), 700);
    EXPECT_EQ(store().get_string(keys::OpenAllStages), "True");
    EXPECT_EQ(store().get_string(keys::stage(2)), "UnLocked");
    EXPECT_EQ(store().get_string(keys::stage(28)), "UnLocked");
    // The unlock starts at stage 2; stage 1 has no entry until BuyFullOption() below writes one.
    EXPECT_FALSE(store().has_key(keys::stage(1)));

    buyer.BuyFullOption();
    EXPECT_EQ(store().get_int(keys::Coins), 400);
    EXPECT_EQ(store().get_string(keys::FullOption), "True");
    for (const auto& w : keys::weapons) {
        EXPECT_EQ(store().get_int(w.stock), 100000);
        for (auto barKey : w.bars) {
            // Not every bar slot of a weapon has a key; empty ones are skipped.
            if (barKey.empty()) continue;
            EXPECT_EQ(store().get_int(barKey), 8);
        }
    }
    // The stored word is "Unlock" here, not the "UnLocked" of stages 2 and 28, and the comparison
    // is exact.
    EXPECT_EQ(store().get_string(keys::stage(1)), "Unlock");
    EXPECT_EQ(store().get_string(keys::FullLife), "False");

    // 500 is more than the 400 left, so the flag must stay "False" even though it would allow the
    // purchase.
    buyer.payment = 500;
    buyer.BuyFullHeath();  // not enough coins: no flag
    EXPECT_EQ(store().get_string(keys::FullLife), "False");
    EXPECT_EQ(store().get_int(keys::Coins), 400);
}

TEST_F(StateEconomy, DiamondGrantsNeedASuccessfulSpendAndAFalseFlag) {
    auto& grant = world.add<DiamondBuy>(world.create("Diamond"));
    for (auto flag : {keys::OpenAllStages, keys::FullOption, keys::FullLife}) store().set_string(flag, keys::False);
    store().set_int(keys::Rockets, 12);
    // All flags would allow a grant here, so only the failed result can hold it back.
    CoinHolder::BuyResult(world) = false;
    grant.DoFullOption();
    EXPECT_EQ(store().get_string(keys::FullOption), "False");
    CoinHolder::BuyResult(world) = true;
    grant.DoFullOption();
    // Both grants act on the one successful result, so the first does not use it up.
    grant.BuyFullHeath();
    EXPECT_EQ(store().get_string(keys::FullOption), "True");
    EXPECT_EQ(store().get_string(keys::FullLife), "True");
    EXPECT_EQ(store().get_string(keys::stage(5)), "UnLocked");
    // BuyFullOption() on a buy button sets stocks to 100000; this grant leaves the 12 alone.
    EXPECT_EQ(store().get_int(keys::Rockets), 12);  // stocks stay
}

TEST_F(StateEconomy, TwoGiftsWithinTheRewardTimeAddOnceAndTheBalanceCountsUp) {
    coin_holder();
    store().set_int(keys::Coins, 10);
    auto& gift = world.add<AddGiftCoin>(world.create("Gift"));
    gift.successSound = "coin";
    world.step();
    gift.AddCoin(50);
    world.step_seconds(3);
    // Only 3 seconds after the first gift, so it is dropped: 10 + 50 stays 60 instead of reaching
    // 110. The third gift, 8.1 seconds after the first, counts again.
    gift.AddCoin(50);
    EXPECT_EQ(store().get_int(keys::Coins), 60);
    EXPECT_EQ(coins_shown(), "60");  // the display follows the reward
    world.step_seconds(5.1f);
    gift.AddCoin(50);
    EXPECT_EQ(store().get_int(keys::Coins), 110);
    // Three calls but two sounds: the dropped gift is silent as well.
    EXPECT_EQ(audio().events(engine::AudioEventKind::PlayAtPoint, "coin").size(), 2u);
}

TEST_F(StateEconomy, CountingAnimationSteps) {
    auto values = [](int from, int to) {
        std::vector<int> out;
        CountingSteps steps(from, to);
        // next() puts the coming value into v and returns false when the count is over.
        for (int v = 0; steps.next(v);) out.push_back(v);
        return out;
    };
    // A short count may show a number twice, like the 3 here, and may begin with its starting
    // value.
    EXPECT_EQ(values(0, 5), (std::vector<int>{0, 1, 2, 3, 3, 4, 5}));
    std::vector<int> thousand = values(0, 1000);
    // 33 steps of 30 reach 990, and the 34th value is the target itself, so the last step takes up
    // the remainder of 10.
    ASSERT_EQ(thousand.size(), 34u);
    for (size_t i = 0; i < 33; ++i) EXPECT_EQ(thousand[i], static_cast<int>(30 * (i + 1)));
    EXPECT_EQ(thousand.back(), 1000);
    // With nothing to count there is no value at all, not even the target.
    EXPECT_EQ(values(7, 7), std::vector<int>{});
    EXPECT_EQ(values(10, 0).back(), 0);
    // The distance, 4294967295, does not fit in an int, yet the count must still take 34 values.
    EXPECT_EQ(values(-2147483647 - 1, 2147483647).size(), 34u);
}

TEST_F(StateEconomy, CountingRunsInRealTimeAndADirectWriteCancelsIt) {
    CoinHolder& holder = coin_holder();
    store().set_int(keys::Coins, 0);
    world.step();
    world.time().set_scale(0);  // paused: the count still runs
    holder.AddCoin(1000);
    // The first value of a count from 0 to 1000 is 30; 0.06 seconds later the second, 60, is
    // showing.
    world.step();
    EXPECT_EQ(coins_shown(), "30");
    world.step_seconds(0.06f);
    EXPECT_EQ(coins_shown(), "60");
    world.step_seconds(2);
    EXPECT_EQ(coins_shown(), "1000");

    holder.AddCoin(1000);
    // Writes the stored 2000 straight away. Had the count gone on, the text half a second later
    // would show one of its steps instead.
    holder.changCoinText();  // a new display write wins over the running count
    world.step_seconds(0.5f);
    EXPECT_EQ(coins_shown(), "2000");
    holder.AddCoin(1000);
    // Both rewards are in the store, 2000 + 1000 + 1000; replacing the first count costs its
    // animation but no coins.
    holder.AddCoin(1000);  // a second count replaces the first
    world.step_seconds(2.5f);
    EXPECT_EQ(coins_shown(), "4000");
    EXPECT_EQ(store().get_int(keys::Coins), 4000);
}

}  // namespace
}  // namespace state::test
