// The stage's target index, as the success watcher and the player's death count it: bars
// that exist on active objects, and of those the targets whose hit points still stand.
#include <gtest/gtest.h>

#include "damage/EnemyHealth.h"
#include "damage/LifeBar.h"
#include "engine/engine.h"
#include "engine/testing/world.h"
#include "shared/targets.h"

namespace game {
void register_all();
}

namespace shared::test {
namespace {

class Targets : public ::testing::Test {
protected:
    Targets() {
        engine::register_engine_components();
        game::register_all();
        engine::install_headless(world);
    }
    engine::SceneObject& target(const char* name, bool with_health = true) {
        engine::SceneObject& o = world.create(name);
        o.set_tag("Enemy");
        if (with_health) world.add<damage::EnemyHealth>(o).health = 100;
        world.add<damage::LifeBar>(o);
        return o;
    }
    engine::testing::World world;
};

TEST_F(Targets, CountBarsOnActiveObjectsAndTargetsStillStanding) {
    engine::SceneObject& a = target("Sarbaz1");  // a dead soldier lies 5 s before it goes
    engine::SceneObject& b = target("B");
    engine::SceneObject& c = target("C");
    target("Decoy", /*with_health=*/false);  // a bar without hit points never stands
    world.step();
    EXPECT_EQ(count_target_bars(world), 4);
    EXPECT_EQ(count_live_targets(world), 3);

    a.get_component<damage::EnemyHealth>()->TakeDamageByExplosionWave(1000);
    b.set_active(false);
    world.step();
    EXPECT_EQ(count_target_bars(world), 3);  // the dead soldier still has its bar
    EXPECT_EQ(count_live_targets(world), 1);

    b.set_active(true);
    world.remove(c);
    world.step();
    EXPECT_EQ(count_target_bars(world), 3);
    EXPECT_EQ(count_live_targets(world), 1);

    remove_targets(world);
    world.step();
    EXPECT_EQ(count_target_bars(world), 0);
    EXPECT_EQ(world.find("B"), nullptr);
}

}  // namespace
}  // namespace shared::test
