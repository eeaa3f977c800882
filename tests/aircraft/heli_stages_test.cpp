// The helicopter stages as laid out. In the hills the fire commander's strafing orders, the
// gunships' volleys and the rocket helicopters' turret runs (one volley each, on their clip's
// event) all come, and the player loses some life to them, not most of it. Over the mountains
// the mount glides its loop at its height while the climb moves the aircraft alone.
#include <map>
#include <string>
#include <vector>

#include "aircraft_fixture.h"
#include "shared/counter_text.h"

namespace aircraft::test {
namespace {

class HeliStage : public AircraftTest {
protected:
    explicit HeliStage(const char* scene = "stage3") {
        world.store().set_string("FullLife", "False");  // life is taken only from such a player
        world.store().set_string("FullOption", "False");
        world.load_scene_now(scene);
    }
    int life() { return shared::read_counter_in_children(world.find("Life")).value_or(-1); }
    // How many objects of each name appeared over `seconds` of frames.
    std::map<std::string, int> appeared_over(float seconds, const std::vector<std::string>& names) {
        std::map<std::string, int> n;
        std::vector<engine::Handle> seen;
        for (float t = 0; t < seconds; t += engine::testing::World::frame_time) {
            world.step();
            for (engine::SceneObject* r : world.roots()) {
                if (std::find(names.begin(), names.end(), r->name()) == names.end()) continue;
                if (std::find(seen.begin(), seen.end(), r->handle()) != seen.end()) continue;
                seen.push_back(r->handle());
                ++n[r->name()];
            }
        }
        return n;
    }
};

TEST_F(HeliStage, HillsHelicoptersStrafeFireVolleysAndRocketsAtTheLauncher) {
    const int start = life();
    ASSERT_GT(start, 0);
    std::map<std::string, int> n =
        appeared_over(20, {"HeliTargetPoint", "HeliBullet(Clone)", "HeliRocket(Clone)"});
    EXPECT_GE(n["HeliTargetPoint"], 3);     // an order every 4 seconds, four in five at the ground
    EXPECT_GE(n["HeliBullet(Clone)"], 100);  // four gunships in range, two volleys a second each
    EXPECT_EQ(n["HeliRocket(Clone)"], 12);   // three helicopters' runs of four, in their first lap
    EXPECT_LT(life(), start);
    EXPECT_GT(life(), start / 2);
    // The volley is not refilled: the next lap's runs fire nothing.
    n = appeared_over(16, {"HeliRocket(Clone)"});
    EXPECT_EQ(n["HeliRocket(Clone)"], 0);
}

class FlyStage : public HeliStage {
protected:
    FlyStage() : HeliStage("stage12") {}
};

TEST_F(FlyStage, MountGlidesAtItsHeightWhileTheButtonsMoveTheAircraftBetweenFloorAndCeiling) {
    engine::SceneObject& mount = world.object("FlyMount");
    engine::SceneObject& aircraft = world.object("ShooterTankPowerFire");
    ASSERT_EQ(aircraft.transform().parent(), &mount);
    world.step();
    const engine::Vec3 start = mount.transform().position();
    world.tap("Btn_UP_Altitude");
    world.step_seconds(3);  // 40 units to the ceiling take 2 seconds
    EXPECT_FLOAT_EQ(mount.transform().position().y, 110);
    EXPECT_GT(glm::length(mount.transform().position() - start), 15);  // 6 units a second round its loop
    EXPECT_NEAR(aircraft.transform().position().y, 150, 0.5f);         // stopped one step past the ceiling
    world.tap("Btn_Down_Altitude");
    world.step_seconds(4);
    EXPECT_NEAR(aircraft.transform().position().y, 90, 0.5f);
    EXPECT_FLOAT_EQ(mount.transform().position().y, 110);
}

}  // namespace
}  // namespace aircraft::test
