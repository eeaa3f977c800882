// The player's aircraft: climb and descent between floor and ceiling with the label, and
// the keyboard flight controllers.
#include "aircraft/Altitude_Player.h"
#include "aircraft/MoveJet.h"
#include "aircraft/PlaneController.h"
#include "aircraft/PlaneRotate.h"
#include "aircraft_fixture.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/ui/graphics.h"
#include "shared/counter_text.h"

namespace aircraft::test {
namespace {

using engine::Vec3;

// Checks the player's aircraft by driving real components in a stepped world and reading back
// heights, label text, velocities and angles. The climb tests share one fixture that places a
// vehicle, a text label and the climb component, then order moves through UP_Altitude and
// Down_Altitude and let frames carry them out. The flight tests press and release keys through the
// world's input service instead. Expected values come from a speed multiplied by the stepped time,
// so a change of speed or frame length shifts them.
class Climb : public AircraftTest {
protected:
    Climb() {
        // Only 0.1 below the ceiling of 300, so a single frame's climb of 20 / 60 = 0.333 already
        // crosses it.
        vehicle = &player_at({0, 299.9f, 0});
        label = &world.create("AltitudeLabel");
        world.add<engine::Text>(*label);
        climb = &world.add<Altitude_Player>(world.create("Altitude"));
        climb->txt = label->ref();
        climb->MaxAltMojaz = 300;
        climb->MinAltMojaz = 100;
    }
    float height() const { return vehicle->transform().position().y; }
    engine::SceneObject* vehicle = nullptr;
    engine::SceneObject* label = nullptr;
    Altitude_Player* climb = nullptr;
};

TEST_F(Climb, PassesTheCeilingByOneStepAndStops) {
    climb->UP_Altitude();
    world.step();
    // The limit stops the next step and does not clamp this one: 299.9 + 0.333 = 300.233, and the
    // 30 further frames below must leave it there.
    EXPECT_NEAR(height(), 300.233f, 1e-3f);
    const std::string shown = shared::text_of(label);
    EXPECT_EQ(shown.substr(0, 6), "300.23");
    EXPECT_LE(shown.size(), 8u);  // seven digits and the point
    world.step(30);
    EXPECT_NEAR(height(), 300.233f, 1e-3f);
    EXPECT_FALSE(climb->goh);
}

TEST_F(Climb, ClimbWhileDescendingReversesAtOnceAndTheFloorStopsTheDescent) {
    climb->Down_Altitude();
    world.step(60);
    // 60 frames at 20 units a second: 299.9 - 20 = 279.9.
    EXPECT_NEAR(height(), 279.9f, 0.01f);
    climb->UP_Altitude();
    world.step();
    EXPECT_NEAR(height(), 279.9f + 20.0f / 60, 0.01f);
    // One step above the floor of 100: 100.1 - 0.333 = 99.767, which is why the height must end
    // between 99.6 and 100.
    vehicle->transform().set_position({0, 100.1f, 0});
    climb->Down_Altitude();
    world.step(30);
    EXPECT_LT(height(), 100);
    EXPECT_GT(height(), 99.6f);
    EXPECT_FALSE(climb->god);
}

TEST_F(Climb, WithoutTheLabelTheVehicleStillClimbs) {
    climb->txt = {};
    vehicle->transform().set_position({0, 200, 0});
    climb->UP_Altitude();
    world.step(60);
    EXPECT_NEAR(height(), 220, 0.01f);
}

TEST_F(Climb, WithoutTheVehicleNothingMoves) {
    world.remove(*vehicle);
    world.step();
    climb->UP_Altitude();
    world.step(5);
    // With no vehicle to move, no height may reach the label either.
    EXPECT_EQ(shared::text_of(label), "");
}

TEST(AltitudeText, ShortestTextOfAtMostSevenDigitsWithAPoint) {
    struct Case {
        float height;
        const char* text;
    } cases[] = {{300, "300"}, {300.25f, "300.25"}, {0.1f, "0.1"}, {-12.5f, "-12.5"},
                 {1234.5678f, "1234.568"}, {1.0f / 3, "0.3333333"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(altitude_text(c.height), c.text);
    }
}

class Flight : public AircraftTest {
protected:
    // A pressed key stays held across steps until release_key.
    engine::Input& input() { return *world.service<engine::Input>(); }
};

TEST_F(Flight, PlaneControllerFliesStraightOnAtFiftyAndRollsOnItsKeys) {
    engine::SceneObject& plane = at("Plane", {0, 100, 0});
    world.add<PlaneController>(plane);
    world.step_seconds(1);
    // The tolerance of 1 leaves room for one frame of travel, 50 / 60 = 0.83.
    EXPECT_NEAR(plane.transform().position().z, 50, 1.0f);
    EXPECT_NEAR(plane.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(plane.transform().position().y, 100, 1e-3f);
    input().press_key("e");
    world.step_seconds(1);
    // Rolled right (the right wing down) and turned a little to the right.
    EXPECT_LT(plane.transform().right().y, -0.5f);
    EXPECT_GT(plane.transform().forward().x, 0.0f);
}

TEST_F(Flight, MoveJetKeepsPushingAfterTheKeyIsReleased) {
    engine::SceneObject& jet = at("Jet", {0, 100, 0});
    free_body(jet);
    world.add<MoveJet>(jet);
    world.step();
    input().press_key("w");
    world.step();
    input().release_key("w");
    world.step_seconds(1);
    const float v1 = jet.get_component<engine::Rigidbody>()->velocity().z;
    world.step_seconds(1);
    const float v2 = jet.get_component<engine::Rigidbody>()->velocity().z;
    EXPECT_GT(v1, 3);
    EXPECT_GT(v2, v1 + 3);  // still accelerating, 5 a second on a unit mass
    input().press_key("d");  // the last key pressed replaces the push
    world.step_seconds(1);
    EXPECT_GT(jet.get_component<engine::Rigidbody>()->velocity().x, 3);
    // Forward speed may gain one more frame of the old push, 5 / 60, before the sideways push
    // takes over.
    EXPECT_NEAR(jet.get_component<engine::Rigidbody>()->velocity().z, v2 + 5.0f / 60, 0.5f);
}

TEST_F(Flight, ArrowKeysRollTenDegreesASecondWhileHeld) {
    for (bool sensor : {false, true}) {
        SCOPED_TRACE(sensor);
        engine::SceneObject& plane = at(sensor ? "Sensor" : "Keys", {0, 100, 0});
        if (sensor) world.add<PlaneRotateBySensor>(plane);
        else world.add<PlaneRotate>(plane);
        world.step();
        input().press_key("down");
        world.step_seconds(1);
        input().release_key("down");
        // A second without the key must add nothing to the 10 degrees.
        world.step_seconds(1);
        EXPECT_NEAR(plane.transform().euler_angles().z, 10, 0.5f);
        input().press_key("up");
        world.step_seconds(2);
        input().release_key("up");
        world.step();
        // Two seconds up take the roll from 10 to -10; delta_angle gives a signed result, so a
        // reading of 350 also counts as -10.
        EXPECT_NEAR(engine::delta_angle(0, plane.transform().euler_angles().z), -10, 0.5f);
        // Keeps the first plane out of the second pass, which presses the same keys.
        plane.set_active(false);
    }
}

}  // namespace
}  // namespace aircraft::test
