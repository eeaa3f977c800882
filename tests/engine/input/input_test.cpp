/*
 * Feeds input through direct calls such as press_key and through backend events given to push,
 * then steps a world and checks what the queries report for that frame. Key, mouse and touch
 * changes wait in a queue until a step applies them, so edge queries such as key down hold for one
 * frame. The tests also cover touch phases, the mouse simulated from a finger, key axes that ramp
 * over time and named buttons with several sources. A step lasts 1/60 s, which the numeric
 * expectations rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"

namespace engine::test {
namespace {

Input& installed(World& w) {
    install_ui(w);
    return *w.service<Input>();
}

class InputTest : public ::testing::Test {
protected:
    // Declared before input, whose initialiser installs the UI into this world.
    testing::World world;
    Input& input = installed(world);
};

// Bundles the three key queries so one comparison covers them. held can be false while down and up
// are both true, as for a tap within a frame.
struct KeyState {
    bool held, down, up;
    friend bool operator==(const KeyState&, const KeyState&) = default;
};

KeyState key(const Input& in, std::string_view name) {
    // The order must match held, down, up; all three are bool, so a swap would still compile.
    return {in.get_key(name), in.get_key_down(name), in.get_key_up(name)};
}

TEST_F(InputTest, KeyDownAndUpAreTrueOnlyInTheFrameOfTheChange) {
    input.press_key("space");
    EXPECT_EQ(key(input, "space"), (KeyState{false, false, false}));  // applied at the next frame
    world.step();
    EXPECT_EQ(key(input, "space"), (KeyState{true, true, false}));
    world.step();
    EXPECT_EQ(key(input, "space"), (KeyState{true, false, false}));
    input.release_key("space");
    world.step();
    EXPECT_EQ(key(input, "space"), (KeyState{false, false, true}));
    world.step();
    EXPECT_EQ(key(input, "space"), (KeyState{false, false, false}));

    // A tap inside one frame is still seen going down and up.
    input.press_key("f11");
    input.release_key("f11");
    world.step();
    EXPECT_EQ(key(input, "f11"), (KeyState{false, true, true}));
    EXPECT_FALSE(input.get_key("never pressed"));
}

TEST_F(InputTest, BackendEventsDriveKeysAndMouseAndLosingFocusReleasesEverything) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.name = "left ctrl";
    input.push(e);
    e.repeat = true;  // repeats of a held key change nothing
    input.push(e);
    // Clears the name and the repeat flag before the event is reused.
    e = {};
    e.type = InputEvent::Type::MouseDown;
    e.button = 1;
    e.position = Vec2(30, 40);
    input.push(e);
    e.type = InputEvent::Type::MouseMove;
    e.from_touch = true;  // SDL's copy of a touch: we simulate our own
    e.position = Vec2(500, 500);
    input.push(e);
    world.step();
    EXPECT_TRUE(input.get_key_down("left ctrl"));
    EXPECT_TRUE(input.get_mouse_button_down(1));
    EXPECT_EQ(input.mouse_position(), Vec2(30, 40));
    EXPECT_FALSE(input.get_mouse_button(7));

    // No release is queued; losing focus alone must produce the up edges.
    e = {};
    e.type = InputEvent::Type::FocusLost;
    input.push(e);
    world.step();
    EXPECT_TRUE(input.get_key_up("left ctrl"));
    EXPECT_TRUE(input.get_mouse_button_up(1));
    EXPECT_FALSE(input.any_key());
}

TEST_F(InputTest, TouchPhasesBeganMovedStationaryEndedThenDropped) {
    // The finger keeps id 3 but is read at index 0, since touch takes a position in the current
    // list.
    input.touch_down(3, Vec2(100, 200));
    world.step();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).finger_id, 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, Vec2(100, 200));

    input.touch_move(3, Vec2(110, 190));
    world.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).delta_position, Vec2(10, -10));
    EXPECT_NEAR(input.touch(0).delta_time, 1.0f / 60, 1e-4f);

    world.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(0).delta_position, Vec2(0));

    // An ended touch stays listed for one frame, so callers can see Ended; the next step removes
    // it and index 0 is out of range.
    input.touch_up(3);
    world.step();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    world.step();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_THROW(input.touch(0), std::out_of_range);
}

TEST_F(InputTest, AQuickTapIsSeenBeginningThenEndingAndASecondTapCountsUp) {
    input.touch_down(0, Vec2(50, 50));
    // Both changes are queued before one step. Unlike a key tap, which shows both edges together,
    // the touch spreads over two frames: Began, then Ended.
    input.touch_up(0);
    world.step();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    world.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    // Five frames are about 0.08 s and the next landing is only 2 and 1 pixels off, close enough
    // in time and place to count as a second tap.
    world.step(5);
    input.touch_down(0, Vec2(52, 51));
    world.step();
    EXPECT_EQ(input.touch(0).tap_count, 2);
    input.touch_cancel(0);
    world.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, BackendTouchesArriveInPixelsWithSmallFingerIds) {
    input.set_screen_size(1000, 500);
    InputEvent e;
    e.type = InputEvent::Type::TouchDown;
    // Too large for 32 bits; the finger is reported under the small id 0 instead.
    e.id = 123456789012;
    // A fraction of the screen: 0.5 of 1000 gives 500 and 0.25 of 500 gives 125.
    e.position = Vec2(0.5f, 0.25f);
    input.push(e);
    world.step();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).finger_id, 0);
    EXPECT_EQ(input.touch(0).position, Vec2(500, 125));
    // The first touch is also the mouse.
    EXPECT_TRUE(input.get_mouse_button_down(0));
    EXPECT_EQ(input.mouse_position(), Vec2(500, 125));

    // Only the type changes, so the event keeps the id that ties it to the finger.
    e.type = InputEvent::Type::TouchUp;
    input.push(e);
    world.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.get_mouse_button_up(0));
}

TEST_F(InputTest, AxisRisesAtTheSensitivityRateAndFallsAtTheGravityRate) {
    // w drives the axis positive; the value rises at 2 per second and falls at 4.
    input.define_axis("Throttle", {{{"s", "w"}}, {}, -1, 2, 4, 0.001f, true});
    input.press_key("w");
    world.step(15);  // 0.25 s at 2 per second
    EXPECT_NEAR(input.get_axis("Throttle"), 0.5f, 1e-4f);
    EXPECT_EQ(input.get_axis_raw("Throttle"), 1.0f);
    world.step(30);
    EXPECT_EQ(input.get_axis("Throttle"), 1.0f);
    input.release_key("w");
    world.step(6);  // 0.1 s at 4 per second
    EXPECT_NEAR(input.get_axis("Throttle"), 0.6f, 1e-4f);
    EXPECT_EQ(input.get_axis_raw("Throttle"), 0.0f);
    // 0.5 s at 4 per second exceeds the 0.6 left; the axis stops exactly at 0 instead of crossing
    // it.
    world.step(30);
    EXPECT_EQ(input.get_axis("Throttle"), 0.0f);
}

TEST_F(InputTest, HorizontalSnapsThroughZeroWhenReversed) {
    input.press_key("d");
    world.step(30);
    EXPECT_EQ(input.get_axis("Horizontal"), 1.0f);
    // Both changes land in one step, so that frame sees only left held. The axis drops from 1 to 0
    // and then moves 3/60, giving -0.05; without the snap it would read 0.95.
    input.press_key("left");
    input.release_key("d");
    world.step();
    EXPECT_NEAR(input.get_axis("Horizontal"), -3.0f / 60, 1e-4f);  // from 0, not from 1
}

TEST_F(InputTest, AnalogueSourcesReadAsTheyAreWithDeadZoneAndDirection) {
    input.set_controller_axis("lefty", -0.5f);  // pushed up: SDL's y runs down
    input.set_controller_axis("leftx", 0.1f);   // inside the dead zone
    // Sets a known position first, so the next move has a delta of 50 and 20; at 0.1 a pixel that
    // gives 5 and, with y turned up, -2.
    input.move_mouse(Vec2(0, 0));
    world.step();
    input.move_mouse(Vec2(50, 20));
    world.step();
    EXPECT_FLOAT_EQ(input.get_axis("Vertical"), 0.5f);
    EXPECT_EQ(input.get_axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse Y"), -2.0f);  // moved down the screen
    world.step();
    EXPECT_EQ(input.get_axis("Mouse X"), 0.0f);

    input.set_axis_raw("Steer", -0.7f);  // an on-screen stick: read at once
    EXPECT_FLOAT_EQ(input.get_axis("Steer"), -0.7f);
    EXPECT_FLOAT_EQ(input.get_axis_raw("Steer"), -0.7f);
}

TEST_F(InputTest, ControllerSticksArriveFromTheBackendAndAnUnpluggedOneLetsGo) {
    InputEvent e;
    e.type = InputEvent::Type::ControllerAxis;
    e.name = "leftx";
    e.value = 0.6f;
    input.push(e);
    e.name = "righty";
    e.value = NAN;  // never trusted into a steering step
    input.push(e);
    e = {};
    e.type = InputEvent::Type::ControllerButtonDown;
    e.name = "rightshoulder";
    input.push(e);
    world.step();
    EXPECT_FLOAT_EQ(input.controller_axis("leftx"), 0.6f);
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), 0.6f);
    EXPECT_EQ(input.controller_axis("righty"), 0.0f);
    EXPECT_TRUE(input.get_button("Boost"));

    // No axis or button-up event follows, so letting go of the stick and the shoulder button is
    // the removal's own work.
    e = {};
    e.type = InputEvent::Type::ControllerRemoved;
    input.push(e);
    world.step();
    EXPECT_EQ(input.controller_axis("leftx"), 0.0f);
    EXPECT_EQ(input.get_axis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.get_button("Boost"));
}

TEST_F(InputTest, UnknownAxesAndButtonsReadZeroAndAreReportedOnce) {
    // Must exist before the lookups to catch their reports. An axis and a button named alike are
    // reported separately, and the repeated axis lookup adds no line: two in all.
    LogCapture log;
    EXPECT_EQ(input.get_axis("Nope"), 0.0f);
    EXPECT_FALSE(input.get_button("Nope"));
    EXPECT_EQ(input.get_axis("Nope"), 0.0f);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("\"Nope\""));
}

// The simulated mouse moves with its finger only: a real pointer's move in between (a window's
// pointer under a test display) neither turns the finger's landing nor its next move into a jump.
TEST_F(InputTest, TheSimulatedMouseMovesByItsFingersOwnMotion) {
    InputEvent real;
    real.type = InputEvent::Type::MouseMove;
    real.position = Vec2(600, 400);
    real.delta = Vec2(500, 300);
    input.push(real);
    world.step();
    EXPECT_EQ(input.mouse_delta(), Vec2(500, 300));

    // The pointer jumps from (600, 400) to the finger, yet the delta stays 0 rather than (-500,
    // -300).
    input.touch_down(0, Vec2(100, 100));
    world.step();
    EXPECT_EQ(input.mouse_position(), Vec2(100, 100));
    EXPECT_EQ(input.mouse_delta(), Vec2(0));  // landing is no motion

    input.touch_move(0, Vec2(104, 98));
    world.step();
    EXPECT_EQ(input.mouse_delta(), Vec2(4, -2));

    // The real pointer goes to (900, 50) meanwhile. Measured from there, the finger's next move
    // would be (-786, 53); measured from its own last spot (104, 98) it is (10, 5).
    real.position = Vec2(900, 50);
    real.delta = Vec2(300, -350);
    input.push(real);
    world.step();
    input.touch_move(0, Vec2(114, 103));
    world.step();
    EXPECT_EQ(input.mouse_delta(), Vec2(10, 5));
    EXPECT_EQ(input.mouse_position(), Vec2(114, 103));
    ASSERT_FALSE(input.changes().empty());
    EXPECT_EQ(input.changes().back().kind, InputChange::Kind::MouseMove);
    EXPECT_EQ(input.changes().back().delta, Vec2(10, 5));
    EXPECT_NEAR(input.get_axis("Mouse X"), 1.0f, 1e-5f);  // 10 pixels at 0.1 a pixel

    input.touch_up(0);
    world.step();
    EXPECT_EQ(input.mouse_delta(), Vec2(0));
    EXPECT_TRUE(input.get_mouse_button_up(0));
}

TEST_F(InputTest, Fire1ComesFromTheMouseCtrlAndTheFirstTouch) {
    struct Source {
        const char* name;
        std::function<void(Input&)> press, release;
    };
    const Source sources[] = {
        {"mouse", [](Input& in) { in.press_mouse(0); }, [](Input& in) { in.release_mouse(0); }},
        {"ctrl", [](Input& in) { in.press_key("left ctrl"); }, [](Input& in) { in.release_key("left ctrl"); }},
        {"touch", [](Input& in) { in.touch_down(0, Vec2(10, 10)); }, [](Input& in) { in.touch_up(0); }},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        // A fresh world per source, so that nothing held by one can satisfy the next.
        testing::World w;
        Input& in = installed(w);
        in.simulate_mouse_with_touches = false;  // the touch alone
        s.press(in);
        w.step();
        EXPECT_TRUE(in.get_button_down("Fire1"));
        EXPECT_TRUE(in.get_button("Fire1"));
        w.step();
        EXPECT_FALSE(in.get_button_down("Fire1"));
        EXPECT_TRUE(in.get_button("Fire1"));
        s.release(in);
        w.step();
        EXPECT_TRUE(in.get_button_up("Fire1"));
        EXPECT_FALSE(in.get_button("Fire1"));
        EXPECT_FALSE(in.get_button("Jump"));
    }
}

}  // namespace
}  // namespace engine::test
