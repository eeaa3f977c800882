// First run, full reset, full option, save-all and loading the equipment screen.
#include <unistd.h>

#include <filesystem>

#include "fixture.h"
#include "state/GamePrameter.h"
#include "state/UpgradeBar.h"
#include "state/keys.h"
#include "state/weaponeCounter.h"

namespace state::test {
namespace {

// Follows the player's stored values from the store to the equipment screen and back. Tests seed
// the store, build the screen and step the world; that first step either resets everything or only
// loads, depending on IsFirstTime, so the seeds have to come before it. Later calls on
// weaponeCounter move values between the store, the stock texts and the bars. A stage's set-up
// reads the same stock keys, and the last test closes its world and reads the values back from the
// file.
class StateStoredState : public StateTest {
protected:
    explicit StateStoredState(engine::WorldOptions o = {}) : StateTest(std::move(o)) {}

    // The equipment screen: the stock manager with its six stock texts and two bars.
    weaponeCounter& screen() {
        engine::SceneObject& o = world.create("WeaponeList");
        auto& c = world.add<weaponeCounter>(o);
        // The amounts all differ, so a stock stored under another one's key is noticed.
        c.firstCoin = 250;
        c.bulletsN = 300, c.rocketsN = 60, c.missilesN = 10, c.droneN = 4, c.kheibarN = 20, c.khordadN = 8;
        c.Coins = &coin_holder().object();
        c.Bullets = &text_object("BulletsText"), c.Rockets = &text_object("RocketsText");
        c.Missiles = &text_object("MissilesText"), c.Drones = &text_object("DronesText");
        c.Kheibar = &text_object("KheibarText"), c.Khordads = &text_object("KhordadText");
        engine::SceneObject& bar = world.create("KheibarPowerBar");
        world.add<UpgradeBar>(bar);
        // One picture for each level of the bar, named 1 to 8. DronesSpeedBar gets none, so the
        // screen also covers an UpgradeBar without pictures.
        for (int i = 1; i <= 8; ++i) world.add<engine::Image>(world.create(std::to_string(i), &bar));
        c.KheibarPowerBar = &bar;
        engine::SceneObject& drones = world.create("DronesSpeedBar");
        world.add<UpgradeBar>(drones);
        c.DronesSpeedBar = &drones;
        return c;
    }
};

TEST_F(StateStoredState, FirstRunInitialisesEveryKeyWithTheScenesAmounts) {
    // There are older keys but no IsFirstTime, which makes the coming step a first run.
    store().set_string(keys::Quality, "bala");
    store().set_int("NewLevel3Save", 1);
    screen();
    world.step();
    EXPECT_FALSE(store().has_key(keys::Quality));  // the full reset deletes every key
    EXPECT_FALSE(store().has_key("NewLevel3Save"));
    // Despite its name, the key reads "true" once the first run is done; a later run that finds
    // "true" skips the reset.
    EXPECT_EQ(store().get_string(keys::IsFirstTime), "true");
    for (auto flag : {keys::FullLife, keys::OpenAllStages, keys::FullOption}) EXPECT_EQ(store().get_string(flag), "False");
    EXPECT_EQ(store().get_int(keys::Coins), 250);
    const std::pair<std::string_view, int> stocks[] = {{"Bullets", 300}, {"Rockets", 60}, {"Missiles", 10},
                                                       {"drones", 4},    {"kheibarshekan", 20}, {"Khordad", 8}};
    for (auto [key, amount] : stocks) EXPECT_EQ(store().get_int(key), amount) << key;
    int bars = 0;
    for (const auto& w : keys::weapons)
        for (auto bar : w.bars) {
            // A weapon can have unused places in its list of bars, and an empty name is no key.
            if (bar.empty()) continue;
            EXPECT_EQ(store().get_int(bar), 1) << bar;
            ++bars;
        }
    // The count keeps the loop from passing on a table that has lost some of its names.
    EXPECT_EQ(bars, 17);
    // Stage 1 is stored as "Unlock", while stages opened later hold "UnLocked". The stage list
    // takes both as open, so both spellings have to stay.
    EXPECT_EQ(store().get_string("stage1"), "Unlock");
    for (int n = 2; n <= 28; ++n) EXPECT_EQ(store().get_string(keys::stage(n)), "Locked") << n;
    EXPECT_FALSE(store().has_key("stage29"));
    // ... and the screen shows it.
    EXPECT_EQ(text_of(world.object("RocketsText")), "60");
    EXPECT_EQ(coins_shown(), "250");
    EXPECT_EQ(CoinHolder::myCoins(world), 250);
}

TEST_F(StateStoredState, LaterRunsOnlyLoadAndRedrawEveryBar) {
    store().set_string(keys::IsFirstTime, "true");
    store().set_int(keys::Coins, 77);
    store().set_int("KheibarPowerBar", 5);
    store().set_int(keys::Khordad, 3);
    weaponeCounter& c = screen();
    world.step();
    EXPECT_EQ(store().get_int(keys::Coins), 77);
    EXPECT_EQ(text_of(world.object("KhordadText")), "3");
    auto* bar = c.KheibarPowerBar->get_component<UpgradeBar>();
    EXPECT_EQ(bar->Value, 5);
    // Value 5 colours indices 0 to 4, and index 5 is the first grey one. The colour depends on the
    // index divided by 7, the last index of eight, so the fifth picture gets 4 / 7.
    EXPECT_EQ(bar->drawn()[4], bar->GetGradientColor(4.0f / 7));
    EXPECT_EQ(bar->drawn()[5], UpgradeBar::Grey);

    store().set_int("KheibarPowerBar", 2);
    c.load();  // no purchase needed to see the stored value
    // Index 2 was coloured while the value was 5, so grey here shows that load() also clears
    // pictures when a bar goes down.
    EXPECT_EQ(bar->drawn()[2], UpgradeBar::Grey);
}

TEST_F(StateStoredState, SaveAllStoresWhatTheScreenShowsAndKeepsUnreadableStocks) {
    weaponeCounter& c = screen();
    world.step();
    // Persian digits are read as a number, so this text is stored as 40.
    c.Bullets->get_component<platform::RtlText>()->set_text("۴۰");
    c.Rockets->get_component<platform::RtlText>()->set_text("oops");
    c.KheibarPowerBar->get_component<UpgradeBar>()->Value = 6;
    c.SaveAllParameter();
    EXPECT_EQ(store().get_int(keys::Bullets), 40);
    EXPECT_EQ(store().get_int(keys::Rockets), 60);  // not a number: the stored stock stays
    EXPECT_EQ(store().get_int("KheibarPowerBar"), 6);
    // The 1 comes from the first run; saving leaves a bar without a widget as it was.
    EXPECT_EQ(store().get_int("KheibarSpeedBar"), 1);  // no widget on this screen
}

TEST_F(StateStoredState, FullOptionGrantsEverythingButCoinsAndTheOtherFlags) {
    weaponeCounter& c = screen();
    world.step();
    c.doFullOption();
    EXPECT_EQ(store().get_string(keys::FullOption), "True");
    EXPECT_EQ(store().get_int(keys::kheibarshekan), 100000);
    // 8 is the full bar, one level for each of its pictures.
    EXPECT_EQ(store().get_int("dronesSpeedBar"), 8);
    EXPECT_EQ(store().get_string("stage1"), "Unlock");
    EXPECT_EQ(store().get_string("stage17"), "UnLocked");
    EXPECT_EQ(store().get_int(keys::Coins), 250);
    EXPECT_EQ(store().get_string(keys::FullLife), "False");
    // No step or load() comes after doFullOption, so the call itself has to refresh the texts and
    // bars.
    EXPECT_EQ(text_of(world.object("KheibarText")), "100000");
    EXPECT_EQ(c.KheibarPowerBar->get_component<UpgradeBar>()->Value, 8);
}

TEST_F(StateStoredState, StageSetUpRaisesLowStocksAndFillsTheHeadUpCounts) {
    struct Case {
        int rockets, missiles, shown_rockets, shown_missiles;
    };
    // Both stocks are raised when they are below 40, rockets to 50 and missiles to 40. The limit
    // itself is left alone, so 39 rockets become 50 while 40 stay 40.
    for (Case k : {Case{45, 40, 45, 40}, Case{12, 0, 50, 40}, Case{39, 39, 50, 40}, Case{40, 100, 40, 100}}) {
        engine::testing::World w;
        w.store().set_int(keys::Rockets, k.rockets);
        w.store().set_int(keys::Missiles, k.missiles);
        // Drones are not topped up: nine stay nine.
        w.store().set_int(keys::drones, 9);
        for (auto name : {"Bullet_number", "Rocket_number", "Scud_number", "drone_number", "Kheibar_number",
                          "Khordad_number"})
            w.add<platform::RtlText>(w.create(name));
        engine::SceneObject& life = w.create("Life");
        w.add<platform::RtlText>(w.create("LifeText", &life));
        // Life has to be set before the step, which copies it into the text.
        w.add<GamePrameter>(w.create("GameParameterHandler")).Life = 750;
        w.step();
        auto shown = [&](const char* n) { return w.object(n).get_component<platform::RtlText>()->text(); };
        EXPECT_EQ(shown("Rocket_number"), std::to_string(k.shown_rockets));
        // The missile stock is shown in the object named Scud_number.
        EXPECT_EQ(shown("Scud_number"), std::to_string(k.shown_missiles));
        // The raised amount is written back to the store, not only shown.
        EXPECT_EQ(w.store().get_int(keys::Rockets), k.shown_rockets);
        EXPECT_EQ(shown("drone_number"), "9");
        EXPECT_EQ(shown("LifeText"), "750");
    }
}

TEST(StateStoredStateFile, EverythingSurvivesReopeningTheStoreFile) {
    register_all();
    // The process id in the name keeps test runs at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("separ-state-" + std::to_string(::getpid()) + ".db");
    // A file left from an earlier run would hold IsFirstTime as "true", and the first-run amounts
    // would not be stored.
    std::filesystem::remove(file);
    {
        // The world lives only in this block, so the values checked later come from the file and
        // not from a world still running.
        engine::WorldOptions o;
        o.store = engine::Store::open(file);
        engine::testing::World w(std::move(o));
        auto& c = w.add<weaponeCounter>(w.create("WeaponeList"));
        c.firstCoin = 90;
        c.rocketsN = 33;
        w.step();
        // Written after the step, because the first run sets stage 4 to "Locked".
        w.store().set_string(keys::stage(4), keys::UnLocked);
        CoinHolder::spend(w, 40);
        w.step();
    }
    {
        auto reopened = engine::Store::open(file);
        // 90 coins from the first run less the 40 spent.
        EXPECT_EQ(reopened->get_int(keys::Coins), 50);
        EXPECT_EQ(reopened->get_int(keys::Rockets), 33);
        EXPECT_EQ(reopened->get_string(keys::stage(1)), "Unlock");
        EXPECT_EQ(reopened->get_string(keys::stage(4)), "UnLocked");
        EXPECT_EQ(reopened->get_string(keys::stage(5)), "Locked");
        EXPECT_EQ(reopened->get_string(keys::IsFirstTime), "true");
    }
    std::error_code ec;
    // SQLite keeps -wal and -shm files beside a database in write-ahead mode. With the error code,
    // a failed removal does not throw.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
}

}  // namespace
}  // namespace state::test
