// The four-step zoom and the camera shake.
#include "controls/CameraShake.h"
#include "controls/JoystickCircle.h"
#include "controls/zoom.h"
#include "controls_fixture.h"

namespace controls::test {
namespace {

// Fixture with a camera at 60 degrees, a joystick and the zoom. The members are built in order
// before the constructor body, so all three exist when its step starts them and the zoom can take
// 60 as its default.
class ZoomTest : public ControlsTest {
protected:
    ZoomTest() {
        joystick.RotateXobject = &world.create("Yaw");
        joystick.RotateYobject = &world.create("Pitch");
        world.step();
    }
    engine::Camera& cam = main_camera(60);
    JoystickCircle& joystick = world.add<JoystickCircle>(world.create("JoySickCirShower"));
    zoom& z = world.add<zoom>(world.create("ZoomHandler"));
    // Sent by name, so the presses also depend on zoom_function being reachable as a message.
    void press() { world.send_message(z.object(), "zoom_function"); }
};

TEST_F(ZoomTest, FourPressesStepThroughTheScalesAndWrap) {
    struct Step {
        float target, gain;
        bool last;
    };
    EXPECT_FLOAT_EQ(z.defaultFOV, 60);
    // Each target is 60 times the step's scale, and the joystick gets the same scale as its gain:
    // 60 x 0.25 = 15 with gain 0.25. The finish flag is true on the narrowest step alone and
    // clears on the wrap.
    for (const Step s : {Step{30, 0.5f, false}, Step{15, 0.25f, false}, Step{7.5f, 0.125f, true}, Step{60, 1, false}}) {
        press();
        EXPECT_FLOAT_EQ(z.targetFOV, s.target);
        EXPECT_FLOAT_EQ(joystick.zoom_factor, s.gain);
        EXPECT_EQ(z.Bool_FinishZoomInHelp, s.last);
    }
    EXPECT_EQ(z.zoom_level, 0);
    EXPECT_TRUE(z.Bool_ZoomInHelp);
}

TEST_F(ZoomTest, TheSelectorsResetAndAnyLevelOutsideTheStepsReturnToTheFirst) {
    // 3 is the last valid step and wraps normally. The others are no valid index, and adding one
    // to the largest int would overflow, so the range has to be checked before the level is
    // advanced.
    for (int level : {5, 3, 4, -1, -7, std::numeric_limits<int>::max()}) {
        press();  // away from step 0 first
        z.zoom_level = level;
        press();
        EXPECT_EQ(z.zoom_level, 0) << level;
        EXPECT_FLOAT_EQ(z.targetFOV, 60) << level;
        EXPECT_FLOAT_EQ(joystick.zoom_factor, 1) << level;
    }
    z.zoomScales.clear();
    press();  // no steps: nothing to index
    EXPECT_EQ(z.zoom_level, 0);
}

TEST_F(ZoomTest, TheFieldOfViewGlidesToTheTarget) {
    press();
    world.step();
    // One frame closes 5 x frame time of the gap from 60 to 30. With a frame of 0.02 s that would
    // be a tenth of it, 3 degrees.
    EXPECT_NEAR(cam.field_of_view, 60 + (30 - 60) * 5 * engine::testing::World::frame_time, 1e-3f);
    world.step_seconds(3);
    EXPECT_NEAR(cam.field_of_view, 30, 0.011f);
}

// The camera is put at (1, 2, 3) before the first step, so the shake starts with that as the place
// to return to.
class CameraShakeTest : public ControlsTest {
protected:
    CameraShakeTest() {
        cam.transform().set_local_position(rest);
        world.step();
    }
    engine::Camera& cam = main_camera();
    CameraShake& shake = world.add<CameraShake>(cam.object());
    const engine::Vec3 rest{1, 2, 3};
    float offset() const { return glm::length(cam.transform().local_position() - rest); }
};

TEST_F(CameraShakeTest, ShakesWithinTheAmountForTheDurationThenRests) {
    struct Case {
        float duration, amount, decrease, expected_amount, lasts;
    };
    // The decrease factor divides the duration: 1.5 s at factor 2 lasts 0.75 s. The third case
    // passes amount 0, which keeps the 5 of the case before it, so the order of the cases matters.
    for (const Case c : {Case{1.5f, 5, 1, 5, 1.5f}, Case{1.5f, 5, 2, 5, 0.75f}, Case{2, 0, 1, 5, 2}}) {
        shake.decreaseFactor = c.decrease;
        shake.StartShake(c.duration, c.amount);
        EXPECT_FLOAT_EQ(shake.shakeAmount, c.expected_amount);
        const double start = world.time().time();
        float largest = 0;
        int moves = 0;
        engine::Vec3 last = cam.transform().local_position();
        // The 10 s limit ends the loop if the shake never stops.
        while (shake.isShaking && world.time().time() - start < 10) {
            world.step();
            largest = std::max(largest, offset());
            if (cam.transform().local_position() != last) ++moves;
            last = cam.transform().local_position();
        }
        const float lasted = static_cast<float>(world.time().time() - start);
        EXPECT_LE(largest, c.expected_amount + 1e-4f);
        // The bound is lower than the real rate to allow for frame timing: for 1.5 s it asks for
        // more than 22 moves where about 30 are due.
        EXPECT_GT(moves, static_cast<int>(c.lasts * 15));  // about 20 jumps a second
        EXPECT_NEAR(lasted, c.lasts, 3 * engine::testing::World::frame_time) << c.duration << " / " << c.decrease;
        EXPECT_FALSE(shake.isShaking);
        EXPECT_EQ(cam.transform().local_position(), rest);
    }
}

TEST_F(CameraShakeTest, FirstShakeKeepsTheDefaultAmountAndTheWarheadReachesIt) {
    shake.StartShake(2, 0);
    EXPECT_FLOAT_EQ(shake.shakeAmount, 0.7f);
    // The second shake replaces the running one. Its 1.5 s are not added to the first 2 s, which
    // is why the camera is at rest after 1.6 s.
    start_camera_shake(world, 1.5f, 5);
    EXPECT_FLOAT_EQ(shake.shakeDuration, 1.5f);
    EXPECT_FLOAT_EQ(shake.shakeAmount, 5);
    world.step_seconds(1.0f);
    EXPECT_TRUE(shake.isShaking);
    world.step_seconds(0.6f);
    EXPECT_FALSE(shake.isShaking);
    EXPECT_EQ(cam.transform().local_position(), rest);
}

}  // namespace
}  // namespace controls::test
