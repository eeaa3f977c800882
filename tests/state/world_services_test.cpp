// What the game keeps between its components lives in its world: a second world, one after
// the other in the same program, starts from nothing the first one left.
#include "fixture.h"
#include "hud/AudioManager.h"
#include "hud/EnemyIndicator.h"
#include "hud/VibrateSetting.h"
#include "mission/PauseManager.h"
#include "mission/TotalWeaponeFired.h"
#include "state/LoadingScreen46.h"
#include "state/keys.h"

namespace state::test {
namespace {

TEST(WorldServices, NothingOfOneWorldLeaksIntoTheNext) {
    register_all();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("world " + std::to_string(run));
        engine::testing::World world(game_assets());
        engine::install_headless(world);
        const mission::FiredCounts& fired = mission::TotalWeaponeFired::counts(world);
        EXPECT_EQ(CoinHolder::myCoins(world), 0);
        EXPECT_FALSE(CoinHolder::BuyResult(world));
        EXPECT_FALSE(PauseManagerOrvel::IsPaused(world));
        EXPECT_EQ(fired.RocketsFired + fired.BulletsFired + fired.KheibarsFired + fired.KhordadsFired +
                      fired.DronesFired + fired.MissileFired,
                  0);
        EXPECT_FALSE(hud::AudioManager::Instance(world));
        EXPECT_TRUE(hud::EnemyIndicator::enemies(world).empty());
        EXPECT_FALSE(LoadingScreen46::InstanceExists(world));
        EXPECT_TRUE(hud::VibrateSetting::VibrateAllowed(world));

        // A stage frame with its sound player and registered enemies, paused, with shots
        // fired; then a menu with the loading overlay and a purchase.
        world.load_scene_now("hud_test");
        world.step();
        world.object("StageManager").get_component<mission::PauseManager>()->MainPause();
        mission::TotalWeaponeFired::RocketsFired(world) = 3;
        mission::TotalWeaponeFired::KheibarsFired(world) = 2;
        hud::VibrateSetting::VibrateAllowed(world) = false;
        ASSERT_TRUE(hud::AudioManager::Instance(world));
        ASSERT_FALSE(hud::EnemyIndicator::enemies(world).empty());
        ASSERT_TRUE(PauseManagerOrvel::IsPaused(world));
        world.load_scene_now("MY_UI");
        world.step();
        world.store().set_int(keys::Coins, 70);
        CoinHolder::spend(world, 20);
        ASSERT_TRUE(LoadingScreen46::InstanceExists(world));
        ASSERT_TRUE(CoinHolder::BuyResult(world));
        ASSERT_EQ(CoinHolder::myCoins(world), 50);
    }
}

}  // namespace
}  // namespace state::test
