// Stage 1's weapons as a player fires them: through their buttons and the stage's own
// projectile templates, each shot is counted on the results screen, and the rockets and
// Kheibar missiles hurt what stands near where they burst.
#include <cmath>
#include <string>
#include <vector>

#include "damage/EnemyHealth.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/terrain/terrain_component.h"
#include "engine/ui/canvas.h"
#include "hud/hud_fixture.h"
#include "missiles/TargetLock.h"
#include "platform/RtlText.h"
#include "vehicles/MoveToWaypoint.h"
#include "vehicles/TankPathArray.h"
#include "vehicles/heliPathArray.h"

namespace {

using engine::Vec3;

class StageOneWeapons : public hud::test::HudTest {
protected:
    StageOneWeapons() {
        engine::Store& store = world.store();
        store.set_string("FullOption", "False");
        store.set_string("FullLife", "False");
        store.set_int("Bullets", 100);
        store.set_int("Rockets", 5);
        store.set_int("kheibarshekan", 3);
        for (const char* bar : {"BulletSpeedBar", "RocketSpeedBar", "KheibarSpeedBar"}) store.set_int(bar, 5);
        world.service<engine::Input>()->set_screen_size(1280, 720);
        load_standing_still();
    }

    // Stage 1 afresh with everything standing still, so each shot goes where it is aimed.
    void load_standing_still() {
        world.load_scene_now("stage1");
        world.step();
        for_each<vehicles::TankPathArray>([](auto& m) { m.set_enabled(false); });
        for_each<vehicles::heliPathArray>([](auto& m) { m.set_enabled(false); });
        for_each<vehicles::MoveToWaypoint>([](auto& m) { m.set_enabled(false); });
    }

    template <class T, class Fn>
    void for_each(Fn fn) {
        std::vector<T*> found;
        world.find_components(found);
        for (T* c : found) fn(*c);
    }

    float ground(float x, float z) {
        const auto* t = world.find_component<engine::Terrain>();
        return t->transform().position().y + t->sample_height(Vec3(x, 0, z));
    }
    damage::EnemyHealth& health(const char* name) { return *world.object(name).get_component<damage::EnemyHealth>(); }
    // A destroyed target's object is put away: gone or dead both count.
    bool destroyed(const char* name) {
        const engine::SceneObject* o = world.find(name);
        return !o || o->get_component<damage::EnemyHealth>()->dead();
    }
    void stand(const char* name, float x, float z) { world.object(name).transform().set_position({x, ground(x, z) + 1, z}); }

    // Turns the turret and gun so that the launcher points at the target.
    void aim_at(const char* name) {
        engine::SceneObject& turret = *world.object("ShooterTankPowerFire").transform().find("Turret");
        engine::SceneObject& gun = *turret.transform().find("Gun");
        engine::SceneObject& launcher = *gun.transform().find("Launcher");
        const Vec3 to = world.object(name).transform().position() - launcher.transform().position();
        const float yaw = std::atan2(to.x, to.z) * 180 / engine::kPi;
        const float pitch = -std::atan2(to.y, std::hypot(to.x, to.z)) * 180 / engine::kPi;
        turret.transform().set_local_euler_angles({0, yaw, 0});
        gun.transform().set_local_euler_angles({pitch, 0, 0});
        world.step(12);  // the lock searches through the camera
    }
    void tap(const char* button) { world.tap(button); }
    std::string shown(const char* text) { return world.object(text).get_component<platform::RtlText>()->text(); }
};

TEST_F(StageOneWeapons, EachShotIsCountedOnTheResultsAndBlastsHurtWhatStandsNear) {
    stand("landrover_Orvel7", 30, 10);  // out of the lines of fire
    stand("Abrams1", 4, 59);             // beside the third truck, as the rocket's neighbour
    aim_at("landrover_Orvel3");
    tap("Btn_Rocket");
    world.step_seconds(1.5f);
    EXPECT_TRUE(destroyed("landrover_Orvel3"));
    const int neighbour = health("Abrams1").health;
    EXPECT_LT(neighbour, 100) << "the rocket's blast reaches 4 units";
    EXPECT_GT(neighbour, 50) << "less than a direct hit";
    EXPECT_EQ(health("Abrams2").health, 100) << "far from the blast";

    aim_at("landrover_Orvel4");
    tap("Btn_Gun");
    world.step_seconds(1.5f);
    tap("Btn_Gun");
    world.step_seconds(1.5f);
    EXPECT_TRUE(destroyed("landrover_Orvel4")) << "ten rounds of 5";

    stand("Abrams3", -40, 90);  // beside the Kheibar's target
    stand("Abrams2", -45, 90);
    aim_at("Abrams2");
    ASSERT_EQ(world.object("RadarShower").get_component<missiles::TargetLock>()->target_to_be_destroyed.get(),
              &world.object("Abrams2"));
    tap("Btn_Kheibar");
    world.step_seconds(3.0f);
    EXPECT_TRUE(destroyed("Abrams2"));
    EXPECT_LT(health("Abrams3").health, 100) << "the Kheibar's blast reaches 5 units";

    // The player's life runs out: the results screen is filled.
    world.object("LifeText").get_component<platform::RtlText>()->set_number(0);
    world.step_seconds(1.0f);
    EXPECT_EQ(shown("textRocket"), "1");
    EXPECT_EQ(shown("textBullet"), "2") << "gun presses";
    EXPECT_EQ(shown("textKheibar"), "1");
    EXPECT_EQ(shown("TedadGluleha"), "4");
    EXPECT_EQ(shown("TedadTajhizat"), "18");
    const int destroyed = std::stoi(shown("TedadMonhademShodeh"));
    EXPECT_GE(destroyed, 2);  // the truck and the tank at least
    EXPECT_EQ(shown("Darsad_Ok"), std::to_string(destroyed * 100 / 4));
}

// A stronger power bar makes the blast bite harder at its centre: the struck tank, whose
// centre is nearer the burst than any neighbour's can be, loses more.
TEST_F(StageOneWeapons, TheRocketsPowerBarStrengthensItsBlast) {
    auto target_loss = [&](int power) {
        world.store().set_int("RocketPowerBar", power);
        stand("landrover_Orvel7", 30, 10);
        stand("Abrams1", 12, 59);  // in the open, beside the third truck
        const int before = health("Abrams1").health;
        aim_at("Abrams1");
        tap("Btn_Rocket");
        world.step_seconds(1.5f);
        return destroyed("Abrams1") ? before : before - health("Abrams1").health;
    };
    const int weak = target_loss(0);
    load_standing_still();
    const int strong = target_loss(10);
    EXPECT_GT(weak, 0);
    EXPECT_GT(strong, weak);
}

}  // namespace
