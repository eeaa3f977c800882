// The helicopters' fire commander: four orders at the ground, the fifth at the player, then
// the count restarts; busy helicopters and stages without terrain or helicopters.
#include "aircraft/HelicopterRandomShooter.h"
#include "aircraft_fixture.h"
#include "engine/terrain/terrain_component.h"
#include "vehicles/heliPathArray.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

class FireCommander : public AircraftTest {
protected:
    FireCommander() {
        player_at({0, 0, 0});
        commander = &world.add<HelicopterRandomShooter>(world.create("Commander"));
        commander->shootInterval = 1;
    }
    vehicles::heliPathArray& heli(const std::string& name) {
        auto& h = world.add<vehicles::heliPathArray>(at(name, {0, 40, 50}));
        h.allowShoot = false;
        return h;
    }
    void terrain() {
        engine::SceneObject& t = at("Terrain", {-100, 5, -50});
        auto& ground = world.add<engine::Terrain>(t);
        ground.size = {200, 30, 100};
    }
    // Steps to the frame of the next order (its clock restarts there), then two more, in
    // which the helicopter takes it (on its next physics step).
    void next_order() {
        do world.step(); while (commander->time != 0);
        world.step(2);
    }

    HelicopterRandomShooter* commander = nullptr;
};

TEST_F(FireCommander, FifthOrderAimsAtThePlayerThenTheCountRestarts) {
    terrain();
    vehicles::heliPathArray& h = heli("heli1");
    world.step();
    for (int order = 1; order <= 7; ++order) {
        SCOPED_TRACE(order);
        next_order();
        ASSERT_TRUE(h.target);
        if (order == 5) {
            EXPECT_EQ(h.target->name(), "ShooterTankPowerFire");
            EXPECT_EQ(h.errorPosition, 50);
            EXPECT_EQ(commander->ctr, 0);
        } else {
            EXPECT_EQ(h.target->name(), "HeliTargetPoint");
            EXPECT_EQ(h.errorPosition, 0);
            // On the ground, inside the terrain's extent.
            const Vec3 p = h.target->transform().position();
            EXPECT_TRUE(p.x >= -100 && p.x <= 100 && p.z >= -50 && p.z <= 50) << p.x << " " << p.z;
            EXPECT_FLOAT_EQ(p.y, 5);
        }
        EXPECT_TRUE(h.shot_running() || !h.allowShoot);  // the helicopter took the order
    }
    commander->set_enabled(false);
    world.step_seconds(3.1f);
    EXPECT_EQ(world.find("HeliTargetPoint"), nullptr);  // each point lasts 3 seconds
}

TEST_F(FireCommander, BusyHelicopterIgnoresTheOrderAndNoTerrainLeavesOnlyThePlayerOrders) {
    vehicles::heliPathArray& h = heli("heli1");
    h.bullet = round_template("Shot");
    h.shootDelay = 30;  // its shot's pause outlasts the next orders
    world.step();
    h.target = {};  // the mover takes the player at start
    for (int order = 1; order <= 4; ++order) {
        next_order();
        EXPECT_FALSE(h.target) << order;  // no terrain: nothing to strafe
    }
    next_order();
    ASSERT_TRUE(h.target);
    EXPECT_EQ(h.target->name(), "ShooterTankPowerFire");
    ASSERT_TRUE(h.shot_running());
    h.target = {};
    for (int order = 1; order <= 5; ++order) next_order();
    EXPECT_FALSE(h.target);  // the fifth came while the shot ran
    EXPECT_EQ(commander->ctr, 0);
}

TEST_F(FireCommander, StageWithoutHelicoptersGivesNoOrders) {
    terrain();
    world.step_seconds(5.5f);
    EXPECT_EQ(commander->ctr, 0);
    EXPECT_EQ(world.find("HeliTargetPoint"), nullptr);
}

}  // namespace
}  // namespace aircraft::test
