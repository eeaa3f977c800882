// Decorative motion: orbits about a point in both senses, the tank model's turn about the
// origin and the rotor's spin; and the gunship template as the stages use it, its fight
// zone ordering the gun below it.
#include "aircraft/FightZone.h"
#include "aircraft/HelicopterCode.h"
#include "aircraft/heli_rotators.h"
#include "aircraft_fixture.h"
#include "engine/math.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

// Degrees turned about world up from a to b round c, clockwise seen from above positive.
float turned(Vec3 c, Vec3 a, Vec3 b) {
    const float from = std::atan2(a.x - c.x, a.z - c.z), to = std::atan2(b.x - c.x, b.z - c.z);
    return engine::delta_angle(from * engine::kRad2Deg, to * engine::kRad2Deg);
}

TEST_F(AircraftTest, OrbitsTurnAtTheirSpeedInTheirSense) {
    engine::SceneObject& centre = at("Centre", {10, 0, 10});
    struct Case {
        const char* name;
        int kind;  // 0: level 0 clockwise, 1: level 0 counter-clockwise, 2: level 5, 3: tank model
        float degrees;  // in one second, clockwise positive
    } cases[] = {{"cw", 0, 20}, {"ccw", 1, -20}, {"level5", 2, 20}, {"tank", 3, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& mover = at(c.name, {10, 5, 40});
        Vec3 around = centre.transform().position();
        if (c.kind <= 1) {
            auto& r = world.add<RotateHeliInLevel0>(world.create(std::string("Orbit") + c.name));
            r.Which_Go_Orbit = mover.ref();
            r.Charkhesh_Hule = centre.ref();
            r.Speed = 20;
            r.DavaranSaatGard = c.kind == 0;
        } else if (c.kind == 2) {
            auto& r = world.add<RotateHeliInLevel5>(world.create("Orbit5"));
            r.Which_Go_Orbit = mover.ref();
            r.Charkhesh_Hule = centre.ref();
            r.Speed = 20;
        } else {
            world.add<RotateAbramInGraphic>(world.create("Show")).RotateExample = mover.ref();
            around = Vec3(0.0f);
        }
        world.step();
        const Vec3 start = mover.transform().position();
        world.step(60);
        const Vec3 end = mover.transform().position();
        EXPECT_NEAR(turned(around, start, end), c.degrees, 0.5f);
        EXPECT_NEAR(glm::length(Vec3(end.x, 0, end.z) - Vec3(around.x, 0, around.z)),
                    glm::length(Vec3(start.x, 0, start.z) - Vec3(around.x, 0, around.z)), 1e-2f);
        EXPECT_FLOAT_EQ(end.y, 5);
        mover.set_active(false);
    }
}

TEST_F(AircraftTest, RotorSpinsEighteenHundredDegreesASecondAboutItsOwnUp) {
    engine::SceneObject& rotor = at("Rotor", {0, 2, 0});
    rotor.transform().set_euler_angles({0, 0, 10});  // tilted: the spin stays about its own axis
    const Vec3 axis = rotor.transform().up();
    world.add<RotateHeliBall>(rotor);
    world.step();
    const Vec3 before = rotor.transform().forward();
    world.step(1, 1.0f / 180);  // 10 degrees
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(before, rotor.transform().forward()))), 10, 0.1f);
    EXPECT_GT(glm::dot(axis, rotor.transform().up()), 0.9999f);
}

TEST_F(AircraftTest, GunshipTemplateFiresAVolleyEveryHalfSecondOnlyNearThePlayer) {
    engine::SceneObject& player = player_at({0, 0, 0});
    const engine::Ref<engine::SceneObject> tpl = world.load_template("air/Gunship");
    ASSERT_TRUE(tpl);
    const engine::Ref<engine::SceneObject> heli = world.instantiate(tpl, {0, 40, 150}, engine::Quat(1, 0, 0, 0));
    ASSERT_TRUE(heli);
    EXPECT_TRUE(heli->name().starts_with("heli"));
    world.step(2);
    const std::vector<double> shots = shots_over(3, "HeliBullet");
    EXPECT_GE(shots.size(), 5u);
    EXPECT_LE(shots.size(), 7u);
    player.transform().set_position({0, 0, -500});
    world.step(2);
    EXPECT_TRUE(shots_over(2, "HeliBullet").empty());
}

}  // namespace
}  // namespace aircraft::test
