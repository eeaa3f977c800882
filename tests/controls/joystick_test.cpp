// The on-screen joysticks: sizes by density, grabbing, steering per GUI pass, drones,
// the controller stick; the virtual-axis controls.
#include <cmath>

#include "controls/FloatingPlayer2DController.h"
#include "controls/JoystickCircle.h"
#include "controls/JoystickMovement.h"
#include "controls/JoyStickNew.h"
#include "controls_fixture.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/registry.h"
#include "platform/virtual_input.h"
#include "state/PauseManagerOrvel.h"

namespace controls::test {
namespace {

// Length of one default world step; the expected turns below are multiples of it.
constexpr float kDt = engine::testing::World::frame_time;

// Stands in for the drone component while its folder is not built.
class DroneStandIn : public engine::Component {
public:
    bool HasBeenFree = false;
    // Describing the field by name lets the JSON in the drone test set it.
    static void describe(engine::Describe<DroneStandIn>& d) { d.field("HasBeenFree", &DroneStandIn::HasBeenFree); }
};

// Fixture for the round joystick: it turns one carrier for yaw and another for pitch. Steering
// happens once per GUI pass, not once per frame, so the expected turns depend on how many passes a
// frame runs.
class JoystickCircleTest : public ControlsTest {
protected:
    // The density is set before the component is added, so its first frame already sees it. The
    // carriers are needed as well, since without them nothing is drawn.
    JoystickCircle& joystick(float dpi = JoystickCircle::kReferenceDpi) {
        input().set_dpi(dpi);
        engine::SceneObject& o = world.create("JoySickCirShower");
        auto& j = world.add<JoystickCircle>(o);
        j.RotateXobject = &yaw_carrier;
        j.RotateYobject = &pitch_carrier;
        j.Allow_move_JoyStick = true;
        j.freedroneButton = &button;
        world.step();  // start
        return j;
    }
    // Grabs at `base` and holds the finger at `finger`, then steps one frame without
    // input so only the layout and repaint passes run.
    void hold(engine::Vec2 base, engine::Vec2 finger) {
        // Grab and move take separate frames. The grab brings the base under the finger, so the
        // later move gives an offset of exactly finger minus base.
        input().touch_down(0, base);
        world.step();
        input().touch_move(0, finger);
        world.step();
    }
    // Yaw and pitch the carriers took during one quiet frame.
    std::pair<float, float> one_frame_turn() {
        // Returns the change over the frame, because the grab and move frames have already turned
        // the carriers. The check for two passes guards the factor 2 in the callers: an input
        // event would add a pass and with it more turn.
        const float y0 = yaw(yaw_carrier), p0 = pitch(pitch_carrier);
        world.step();
        EXPECT_EQ(gui().state().passes_last_frame(), 2);
        return {yaw(yaw_carrier) - y0, pitch(pitch_carrier) - p0};
    }
    engine::SceneObject& yaw_carrier = world.create("Yaw");
    engine::SceneObject& pitch_carrier = world.create("Pitch");
    engine::SceneObject& button = world.create("FreeDrones");
};

TEST_F(JoystickCircleTest, SizesFollowTheScreenDensityAndAMissingDensityFallsBack) {
    struct Case {
        float dpi, scale;
    };
    // The scale is the density over 294, so 441 gives 1.5. Zero, negative and NaN densities fall
    // back to 1; NaN needs care because every ordered comparison with it is false.
    for (const Case c : {Case{441, 1.5f}, Case{294, 1}, Case{147, 0.5f}, Case{0, 1}, Case{-3, 1}, Case{NAN, 1}})
        EXPECT_FLOAT_EQ(JoystickCircle::size_scale(c.dpi), c.scale) << c.dpi;

    JoystickCircle& j = joystick(441);
    world.step();
    EXPECT_FLOAT_EQ(j.sizeOfBigCircle, 300);
    EXPECT_FLOAT_EQ(j.sizeOfSmallCircle, 75);
    ASSERT_EQ(draws().size(), 2u);
    // Both circles are centred on the default base (100, 100), so at 300 px wide the large one
    // starts at -50, partly off the screen.
    EXPECT_EQ(draws()[0].rect, (engine::Rect{100 - 150, 100 - 150, 300, 300}));
    EXPECT_EQ(draws()[1].rect, (engine::Rect{100 - 37.5f, 100 - 37.5f, 75, 75}));
}

// Scaling directly by a density of 0 would shrink both circles to nothing, so the fallback has to
// reach the drawing and not just size_scale.
TEST_F(JoystickCircleTest, AScreenReportingNoDensityStillDrawsTheJoystick) {
    JoystickCircle& j = joystick(0);
    world.step();
    EXPECT_GT(j.sizeOfBigCircle, 0);
    EXPECT_EQ(draws().size(), 2u);
}

TEST_F(JoystickCircleTest, ALeftHalfTouchGrabsAndMovesTheBaseARightHalfOneDoesNot) {
    JoystickCircle& j = joystick();
    // The screen is 1280 px wide, so x = 1000 is in the right half. The base must stay at its
    // default 100.
    input().touch_down(0, {1000, 300});
    world.step();
    EXPECT_FALSE(j.mousedown);
    EXPECT_EQ(j.xCenter, 100);
    input().touch_up(0);
    world.step(2);

    // The fractions show that the base is cut to whole pixels: 200.7 becomes 200, where rounding
    // would give 201.
    input().touch_down(1, {200.7f, 300.2f});
    world.step();
    EXPECT_TRUE(j.mousedown);
    EXPECT_EQ(j.xCenter, 200);
    EXPECT_EQ(j.yCenter, 300);
    input().touch_up(1);
    world.step(2);
    EXPECT_FALSE(j.mousedown);
}

// The turn per pass is offset x frame time x zoom / 25. In the last case -50 x 0.25 / 25 gives
// -0.5 x dt of yaw, and -25 gives half that in pitch.
TEST_F(JoystickCircleTest, EachPassTurnsByOffsetTimesFrameTimeTimesZoomOverTwentyFive) {
    struct Case {
        engine::Vec2 offset;
        float zoom, yaw_per_pass, pitch_per_pass;
    };
    const Case cases[] = {
        {{100, 0}, 1, 4 * kDt, 0},        // the worked example: 100 px right, 4 x dt
        {{100, 0}, 0.5f, 2 * kDt, 0},     // zoomed in: half as fast
        {{0, 50}, 1, 0, 2 * kDt},         // below the centre: nose down
        {{-50, -25}, 0.25f, -0.5f * kDt, -0.25f * kDt},
    };
    JoystickCircle& j = joystick();
    const engine::Vec2 base{300, 400};
    for (const Case& c : cases) {
        j.zoom_factor = c.zoom;
        hold(base, base + c.offset);
        const auto [yaw_turn, pitch_turn] = one_frame_turn();
        // Two passes run in the measured frame, hence twice the turn per pass, while dx below
        // holds the turn of a single pass.
        EXPECT_NEAR(yaw_turn, 2 * c.yaw_per_pass, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(pitch_turn, 2 * c.pitch_per_pass, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(j.dx, c.yaw_per_pass, 1e-6f);
        // Letting go and stepping ends this grab, so the next case begins with a new one.
        input().touch_up(0);
        world.step(2);
    }
}

// After the grab the base lies under the finger, so the offset is zero and the carriers must stand
// still although the finger is still down.
TEST_F(JoystickCircleTest, AFingerRestingOnTheCentreStopsSteering) {
    JoystickCircle& j = joystick();
    input().touch_down(0, {300, 400});
    world.step();  // grabbed against the old base: one step of steering
    ASSERT_TRUE(j.mousedown);
    const auto [yaw_turn, pitch_turn] = one_frame_turn();
    EXPECT_FLOAT_EQ(yaw_turn, 0);
    EXPECT_FLOAT_EQ(pitch_turn, 0);
    EXPECT_FLOAT_EQ(j.dx, 0);
}

TEST_F(JoystickCircleTest, TheMouseDrivesItAsAFingerDoes) {
    JoystickCircle& j = joystick();
    input().move_mouse({700, 400});  // the right half: the fire buttons' side
    input().press_mouse(0);
    world.step();
    EXPECT_FALSE(j.mousedown);
    input().move_mouse({300, 400});  // dragged over to the left half: still not grabbed
    world.step();
    EXPECT_FALSE(j.mousedown);
    // The button has to come up first: where a press begins decides whether it grabs, so only a
    // new press in the left half can count.
    input().release_mouse(0);
    world.step();

    input().move_mouse({300, 400});
    input().press_mouse(0);
    world.step();
    ASSERT_TRUE(j.mousedown);
    input().move_mouse({400, 400});
    world.step();
    const auto [yaw_turn, pitch_turn] = one_frame_turn();
    // The pointer is 100 px right of the base, the same offset as in the finger's worked example:
    // 4 x dt for each of two passes.
    EXPECT_NEAR(yaw_turn, 2 * 4 * kDt, 1e-4f);
    EXPECT_NEAR(pitch_turn, 0, 1e-5f);
    input().release_mouse(0);
    world.step();
    EXPECT_FALSE(j.mousedown);
}

TEST_F(JoystickCircleTest, AControllerStickPlacesTheKnobAtDeflectionTimesTheRadius) {
    struct Case {
        engine::Vec2 stick, knob_offset;
    };
    // The knob offset is the deflection times the 100 px radius, without rescaling for the dead
    // zone, as 0.5 gives exactly 50. The corner (-1, -1) is 1.41 long, so it is shortened to
    // length 1, which leaves 70.71 on each axis.
    const Case cases[] = {
        {{0.1f, -0.1f}, {0, 0}},            // resting inside the dead zone
        {{0.5f, 0}, {50, 0}},               // half right: half the 100 px radius
        {{0, 1}, {0, 100}},                 // pulled down: nose down, as a finger below
        {{-1, -1}, {-70.71f, -70.71f}},     // a square gate's corner stays on the rim
    };
    JoystickCircle& j = joystick();
    for (const Case& c : cases) {
        input().set_controller_axis("leftx", c.stick.x);
        input().set_controller_axis("lefty", c.stick.y);
        // This frame takes in the new stick position, and the turn is measured over the next one.
        world.step();
        const auto [yaw_turn, pitch_turn] = one_frame_turn();
        EXPECT_NEAR(j.distance_from_center.x, c.knob_offset.x, 1e-2f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(j.distance_from_center.y, c.knob_offset.y, 1e-2f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(yaw_turn, 2 * c.knob_offset.x * kDt / 25, 1e-4f);
        EXPECT_NEAR(pitch_turn, 2 * c.knob_offset.y * kDt / 25, 1e-4f);
        ASSERT_EQ(draws().size(), 2u);
        EXPECT_NEAR(draws()[1].rect.center().x, 100 + c.knob_offset.x, 1e-2f);
        // Steering by stick must not look like a grab, so the flag for a held finger stays false.
        EXPECT_FALSE(j.mousedown);
    }
}

TEST_F(JoystickCircleTest, AHoldingFingerOverridesTheStickAndAReleasedStickGlidesHome) {
    JoystickCircle& j = joystick();
    // The stick stays fully right while the finger holds straight down. Zero yaw therefore shows
    // that the finger replaces the stick and the two are not added.
    input().set_controller_axis("leftx", 1);
    hold({300, 400}, {300, 450});  // 50 px below the base
    auto [yaw_turn, pitch_turn] = one_frame_turn();
    EXPECT_NEAR(yaw_turn, 0, 1e-5f);
    EXPECT_NEAR(pitch_turn, 2 * 2 * kDt, 1e-4f);
    input().touch_up(0);
    world.step(2);
    EXPECT_NEAR(one_frame_turn().first, 2 * 4 * kDt, 1e-4f);  // the stick has it again

    input().set_controller_axis("leftx", 0);
    // One frame passes before the offset is read, so the decay measured next starts from a stick
    // already at rest.
    world.step();
    const float offset = j.distance_from_center.x;
    std::tie(yaw_turn, pitch_turn) = one_frame_turn();
    EXPECT_FLOAT_EQ(yaw_turn, 0);  // let go: it steers no more
    // Each pass leaves 1 - dt of the offset, so a frame of two passes multiplies it by that twice.
    // The knob moves home visibly but no longer turns the carriers.
    EXPECT_NEAR(j.distance_from_center.x, offset * (1 - kDt) * (1 - kDt), 1e-3f);
}

TEST_F(JoystickCircleTest, ReleasedKnobGlidesBackAndPauseHidesButKeepsState) {
    JoystickCircle& j = joystick();
    hold({300, 400}, {400, 400});
    input().touch_up(0);
    world.step();
    const float offset = j.distance_from_center.x;
    world.step();
    EXPECT_NEAR(j.distance_from_center.x, offset * (1 - kDt) * (1 - kDt), 1e-3f);  // two passes

    // The flag is reached through the world, so it is cleared again here to show that drawing
    // resumes with both circles.
    state::PauseManagerOrvel::IsPaused(world) = true;
    world.step();
    EXPECT_TRUE(draws().empty());
    state::PauseManagerOrvel::IsPaused(world) = false;
    world.step();
    EXPECT_EQ(draws().size(), 2u);
}

TEST_F(JoystickCircleTest, WithoutCarriersNothingIsDrawn) {
    JoystickCircle& j = joystick();
    // Losing one of the two carriers is enough to hide the joystick.
    j.RotateYobject.reset();
    world.step();
    EXPECT_TRUE(draws().empty());
}

TEST_F(JoystickCircleTest, AnUnreleasedDroneTakesTheSteeringUntilReleased) {
    if (!engine::registry().find("GuidedMissileByJoyStick"))
        engine::registry().add<DroneStandIn>("GuidedMissileByJoyStick");
    JoystickCircle& j = joystick();
    // With the base already at the touch point the grab has zero offset. Otherwise its pass would
    // add to the drone's turn and the count of five passes below would not hold.
    j.xCenter = 300;  // grabbed on its own base: the grab itself steers nothing
    j.yCenter = 400;
    engine::SceneObject* drone = world.load_objects(R"([{"name": "Drone", "tag": "MissileJoystickTag",
        "components": [{"type": "GuidedMissileByJoyStick", "HasBeenFree": false}]}])")[0];
    hold({300, 400}, {400, 400});
    const auto [yaw_turn, pitch_turn] = one_frame_turn();
    EXPECT_FLOAT_EQ(yaw_turn, 0);
    // Five passes at 4 x dt make 20 x dt, all of it on the drone, while the yaw carrier stays at
    // 0.
    EXPECT_NEAR(yaw(*drone), 4 * kDt * 5, 1e-3f);  // the move's three passes, then two
    EXPECT_FLOAT_EQ(yaw(yaw_carrier), 0);
    EXPECT_TRUE(button.active_self());
    EXPECT_FALSE(j.AllDronesAreFree);

    world.remove(*drone);
    // The second drone carries the same tag but is already free. Steering must return to the
    // carriers because of that flag, not because no tagged drone is left.
    world.load_objects(R"([{"name": "Drone2", "tag": "MissileJoystickTag",
        "components": [{"type": "GuidedMissileByJoyStick", "HasBeenFree": true}]}])");
    world.step();  // the unreleased drone goes at the end of this frame
    // The first pass finds every drone free, the next turns the carriers again.
    const auto [yaw_after, pitch_after] = one_frame_turn();
    EXPECT_NEAR(yaw_after, 4 * kDt, 1e-4f);
    EXPECT_TRUE(j.AllDronesAreFree);
    EXPECT_FALSE(button.active_self());
    // A full frame later both passes turn the carriers again, so the single pass above was only
    // the changeover.
    EXPECT_NEAR(one_frame_turn().first, 2 * 4 * kDt, 1e-4f);
}

class JoystickMovementTest : public ControlsTest {
protected:
    // The base is set to (100, 300) before the first step, so a press at that point starts every
    // case with no offset.
    JoystickMovementTest() {
        j.RotateXobject = &yaw_carrier;
        j.RotateYobject = &pitch_carrier;
        j.xCenter = 100;
        j.yCenter = 300;
        world.step();
    }
    engine::SceneObject& yaw_carrier = world.create("Yaw");
    engine::SceneObject& pitch_carrier = world.create("Pitch");
    JoystickMovement& j = world.add<JoystickMovement>(world.create("Stick"));
};

TEST_F(JoystickMovementTest, PastTwiceTheSizeSnapsBackPastTheRimDrawsOnIt) {
    struct Case {
        float pointer_x, knob_x, yaw_per_pass;
    };
    // 401 px is just over twice the 200 px size, so the knob snaps to the centre and steers
    // nothing. 150 px is past the 100 px rim: the knob is drawn on the rim, but the turn still
    // uses the full 150, 6 x dt a pass. 60 px is inside, so drawing and turn agree.
    for (const Case c : {Case{100 + 401, 100, 0}, Case{100 + 150, 100 + 100, 150 * kDt / 25},
                         Case{100 + 60, 100 + 60, 60 * kDt / 25}}) {
        input().move_mouse({100, 300});
        input().press_mouse(0);
        world.step();
        input().move_mouse({c.pointer_x, 300});
        world.step();
        const float before = yaw(yaw_carrier);
        world.step();
        EXPECT_NEAR(yaw(yaw_carrier) - before, 2 * c.yaw_per_pass, 1e-4f) << c.pointer_x;
        ASSERT_EQ(draws().size(), 2u);
        EXPECT_FLOAT_EQ(draws()[1].rect.center().x, c.knob_x) << c.pointer_x;
        input().release_mouse(0);
        // The long wait brings the knob home, so no leftover offset reaches the next case.
        world.step(300);  // the knob glides home
    }
}

TEST_F(JoystickMovementTest, APressOnTheRightHalfDoesNotGrab) {
    input().move_mouse({900, 300});
    input().press_mouse(0);
    world.step();
    EXPECT_FALSE(j.mousedown);
}

// The stage's joystick with mouse look on its two carriers, as a desktop stage has them.
class DesktopControls : public ControlsTest {
protected:
    // The gun is a child of the turret and takes the yaw, while the turret takes the pitch. Mouse
    // look sits on the same two objects and acts while button 1 is held, so both controls write
    // the same angles.
    DesktopControls() {
        world.load_objects(R"([
            {"name": "Turret", "children": [{"name": "Gun", "components": [
                {"type": "MouseLook_Ov", "axes": 1, "sensitivityX": 3, "holdMouseButton": 1}]}],
             "components": [{"type": "MouseLook_Ov", "axes": 2, "sensitivityY": 3, "holdMouseButton": 1}]},
            {"name": "JoySickCirShower", "components": [{"type": "JoystickCircle",
                "RotateXobject": "Turret/Gun", "RotateYobject": "Turret", "Allow_move_JoyStick": true}]}
        ])");
        world.step();
    }
    engine::SceneObject& gun() { return world.object("Gun"); }
    engine::SceneObject& turret() { return world.object("Turret"); }
};

TEST_F(DesktopControls, TheLeftButtonSteersTheJoystickAndTheRightButtonLooks) {
    input().move_mouse({300, 400});
    input().press_mouse(0);
    world.step();
    input().move_mouse({400, 450});  // the knob right of and below the base
    world.step(10);
    const float yaw_steered = yaw(gun()), pitch_steered = pitch(turret());
    EXPECT_GT(yaw_steered, 1);
    EXPECT_GT(pitch_steered, 0.5f);  // nose down
    // The left button is released a frame before the right one goes down, so the joystick no
    // longer steers when the look begins.
    input().release_mouse(0);
    world.step();

    input().move_mouse({900, 300});  // over the right half
    input().press_mouse(1);
    world.step();
    // The look has to continue from the carriers' present angles. Starting from angles of its own
    // would make the view jump as soon as the button goes down.
    EXPECT_NEAR(yaw(gun()), yaw_steered, 1e-3f);  // the look picks up where the joystick left
    EXPECT_NEAR(pitch(turret()), pitch_steered, 1e-3f);
    // At sensitivity 3 a pixel is worth 0.3 degrees, so 20 px give 6. Screen y grows downward, so
    // moving up lowers y and reduces the pitch.
    input().move_mouse({920, 280});  // 20 px right and up: 6 degrees each
    world.step();
    EXPECT_NEAR(yaw(gun()), yaw_steered + 6, 1e-3f);
    EXPECT_NEAR(pitch(turret()), pitch_steered - 6, 1e-3f);
    input().release_mouse(1);
    input().move_mouse({600, 100});  // no button: the pointer only moves
    world.step();
    EXPECT_NEAR(yaw(gun()), yaw_steered + 6, 1e-3f);
    EXPECT_NEAR(pitch(turret()), pitch_steered - 6, 1e-3f);
}

TEST(ControlsVirtualAxes, OnScreenAxisKeysAndControllerStickTurnJoyStickNew) {
    struct Case {
        const char* source;
        float value;
    };
    for (const Case c : {Case{"screen", 0.5f}, Case{"controller", 1.0f}, Case{"controller", -1.0f}}) {
        // These tests do not use the fixture, because each case needs a new world. They therefore
        // register the types and install the services themselves, in the same order.
        register_game();
        engine::testing::World world{game_assets()};
        engine::install_headless(world);
        engine::SceneObject& x = world.create("Yaw");
        engine::SceneObject& y = world.create("Pitch");
        auto& stick = world.add<JoyStickNew>(world.create("Stick"));
        stick.RotateXobject = &x;
        stick.RotateYobject = &y;
        if (std::string_view(c.source) == "screen") {
            platform::virtual_input(world).set_axis("Horizontal", c.value);
            platform::virtual_input(world).set_axis("Vertical", c.value);
        } else {
            world.service<engine::Input>()->set_controller_axis("leftx", c.value);
            // The controller's axis is positive when pulled down and Vertical is positive up, so
            // the sign is turned to give both sources the same expected result.
            world.service<engine::Input>()->set_controller_axis("lefty", -c.value);  // stick up
        }
        // A frame slightly longer than 0.02 s holds one physics step. Over six frames the excess
        // is 0.0006 s, too little for a seventh.
        world.step(6, 0.0201f);  // one physics step a frame
        // Value x 5 degrees a second x 0.12 s: the screen's 0.5 gives 0.3 degrees. Pitch gets the
        // opposite sign because pushing up raises the nose.
        const float expected = c.value * 5 * 0.02f * 6;
        EXPECT_NEAR(engine::delta_angle(0, x.transform().local_euler_angles().y), expected, 1e-3f) << c.source;
        EXPECT_NEAR(engine::delta_angle(0, y.transform().local_euler_angles().x), -expected, 1e-3f) << c.source;
    }
}

TEST(ControlsVirtualAxes, TheFloatingPlayerIsPushedByTheAxesAndHarderWithBoost) {
    struct Case {
        bool boost;
        engine::Vec2 velocity;  // after 10 steps of 0.02 s, mass 2
    };
    // The push is the axis times 5: 2.5 on mass 2 for 0.2 s gives 0.25 across, and -5 gives -0.5.
    // Boost doubles both.
    for (const Case c : {Case{false, {0.25f, -0.5f}}, Case{true, {0.5f, -1.0f}}}) {
        register_game();
        engine::testing::World world{game_assets()};
        engine::install_headless(world);
        engine::SceneObject& player = world.create("Player");
        auto& body = world.add<engine::Rigidbody2D>(player);
        // Without this, gravity would add to the vertical speed and hide the effect of the axis.
        body.gravity_scale = 0;
        body.mass = 2;
        world.add<engine::CircleCollider2D>(player);
        world.add<FloatingPlayer2DController>(player);
        platform::VirtualInput& in = platform::virtual_input(world);
        in.set_axis("Horizontal", 0.5f);
        in.set_axis("Vertical", -1);
        // Boost is pressed once and not released, so it holds for all ten steps.
        if (c.boost) in.press("Boost");
        world.step(10, 0.0201f);  // one physics step a frame
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-3f) << c.boost;
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-3f) << c.boost;
    }
}

}  // namespace
}  // namespace controls::test
