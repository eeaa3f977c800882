// Drag, mouse and tilt look: touch phases, the moving-average filter, the pitch clamp,
// mouse look held to a button; the touch test screen.
#include "controls/AccelerometerInput.h"
#include "controls/MouseLook_Ov.h"
#include "controls/MultiTouchOv.h"
#include "controls/RotateByMouse.h"
#include "controls/TouchInput.h"
#include "controls/TouchInputNew.h"
#include "controls_fixture.h"
#include "engine/log.h"

namespace controls::test {
namespace {

class TouchLook : public ControlsTest {
protected:
    engine::SceneObject& looker = world.create("Looker");
    engine::Vec2 p{400, 400};
    // A finger moving 10 px right and 10 px up every frame, for `frames` frames.
    void drag(int frames) {
        p = {400, 400};
        input().touch_down(0, p);
        world.step();
        for (int i = 0; i < frames; ++i) {
            p += engine::Vec2(10, -10);
            input().touch_move(0, p);
            world.step();
        }
    }
};

TEST_F(TouchLook, TouchInputTurnsByTheDragAndKeepsTurningAfterTheLift) {
    auto& look = world.add<TouchInput>(looker);
    look.axes = TouchInput::RotationAxes::MouseX;
    look.horizontalSpeed = 0.1f;
    drag(3);
    EXPECT_NEAR(look.Correct_touch.x, 10, 1e-3f);
    EXPECT_NEAR(look.Correct_touch.y, 10, 1e-3f);  // up the screen reads positive
    EXPECT_NEAR(look.h, 1, 1e-4f);
    EXPECT_FLOAT_EQ(look.v, 0);
    p += engine::Vec2(10, -10);
    input().touch_move(0, p);
    input().touch_up(0);  // lifted while moving
    world.step(2);
    EXPECT_EQ(input().touch_count(), 0);
    const float before = yaw(looker);
    world.step();
    EXPECT_NEAR(yaw(looker) - before, 1, 1e-3f);

    auto& pitcher = world.add<TouchInput>(world.create("Pitcher"));
    pitcher.axes = TouchInput::RotationAxes::MouseY;
    pitcher.verticalSpeed = 0.1f;
    drag(1);
    EXPECT_NEAR(pitcher.v, 1, 1e-4f);
    EXPECT_LT(pitch(pitcher.object()), 0);  // dragging up lifts the nose
}

TEST_F(TouchLook, TheFilterAveragesTheNewestSizeMinusOneSamplesOverSize) {
    struct Case {
        int filterSize;
        float settled;
    };
    // 10 px a frame: size 5 holds 4 samples over 5 = 8; a ring sized from filterSize
    // takes larger sizes; sizes below 1 act as 1 (nothing to average, nothing read past).
    for (const Case c : {Case{5, 8}, Case{8, 70.0f / 8}, Case{2, 5}, Case{1, 0}, Case{0, 0}, Case{-4, 0}}) {
        auto& look = world.add<TouchInputNew>(world.create("Filter"));
        look.filterSize = c.filterSize;
        look.axes = TouchInputNew::RotationAxes::MouseX;
        drag(12);
        EXPECT_NEAR(look.ave_h, c.settled, 1e-3f) << c.filterSize;
        EXPECT_NEAR(look.h, 0.1f * c.settled, 1e-4f) << c.filterSize;
        EXPECT_EQ(look.pointbuffer.size(), static_cast<size_t>(look.ring_size())) << c.filterSize;
        input().touch_up(0);
        world.step(2);
        world.remove(look.object());
    }
}

TEST_F(TouchLook, TheFilterRisesOverTheFirstFrames) {
    auto& look = world.add<TouchInputNew>(looker);
    look.axes = TouchInputNew::RotationAxes::MouseY;
    input().touch_down(0, {400, 400});
    world.step();  // began: no movement yet
    const float expected[] = {2, 4, 6, 8, 8, 8};
    engine::Vec2 p{400, 400};
    for (float e : expected) {
        p.y -= 10;
        input().touch_move(0, p);
        world.step();
        EXPECT_NEAR(look.ave_v, e, 1e-3f);
    }
}

TEST_F(TouchLook, MouseLookClampsThePitchInMouseYModeOnly) {
    struct Case {
        RotationAxes axes;
        float rotationY;
    };
    for (const Case c : {Case{RotationAxes::MouseY, 60}, Case{RotationAxes::MouseXAndY, 75}}) {
        auto& look = world.add<MouseLook_Ov>(world.create("Head"));
        look.axes = c.axes;
        input().move_mouse({640, 360});
        world.step();
        look.rotationY = 0;
        input().move_mouse({640, 310});  // 50 px up: "Mouse Y" 5, 75 degrees
        world.step();
        EXPECT_NEAR(look.rotationY, c.rotationY, 1e-3f);
        EXPECT_NEAR(signed_deg(look.transform().local_euler_angles().x), signed_deg(-c.rotationY), 1e-2f);
        world.remove(look.object());
        world.step();
    }
}

TEST_F(TouchLook, MouseLookYawFollowsMouseX) {
    auto& look = world.add<MouseLook_Ov>(looker);
    look.axes = RotationAxes::MouseX;
    input().move_mouse({640, 360});
    world.step();
    const float before = yaw(looker);
    input().move_mouse({660, 360});  // 20 px: "Mouse X" 2
    world.step();
    EXPECT_NEAR(signed_deg(yaw(looker) - before), 30, 1e-3f);
}

TEST_F(TouchLook, MouseLookHeldToAButtonLooksOnlyWhileItIsHeldAndGoesOnFromTheJoysticksPitch) {
    auto& look = world.add<MouseLook_Ov>(looker);
    look.axes = RotationAxes::MouseY;
    look.holdMouseButton = 1;
    input().move_mouse({640, 360});
    world.step();
    input().move_mouse({640, 340});  // 20 px up, no button: nothing
    world.step();
    EXPECT_FLOAT_EQ(pitch(looker), 0);

    looker.transform().rotate({10, 0, 0});  // the joystick pitched it nose-down
    input().press_mouse(1);
    world.step();
    EXPECT_NEAR(look.rotationY, -10, 1e-3f);
    EXPECT_NEAR(pitch(looker), 10, 1e-3f);  // no jump on the press
    input().move_mouse({640, 320});  // 20 px up: "Mouse Y" 2, 30 degrees
    world.step();
    EXPECT_NEAR(pitch(looker), -20, 1e-3f);
    input().release_mouse(1);
    input().move_mouse({640, 300});
    world.step();
    EXPECT_NEAR(pitch(looker), -20, 1e-3f);

    input().press_mouse(0);  // the left button drives the joystick, not the look
    input().move_mouse({640, 200});
    world.step();
    EXPECT_NEAR(pitch(looker), -20, 1e-3f);
}

TEST_F(TouchLook, RotateByMouseTurnsAboutTheWorldAxesByTheMovementAndLogsIt) {
    looker.transform().set_position({5, 0, 0});
    looker.transform().set_local_euler_angles({90, 0, 0});  // its own up is world forward
    auto& turner = world.add<RotateByMouse>(looker);
    turner.oldp = {640, 360, 0};
    input().move_mouse({640, 360});
    world.step();
    EXPECT_EQ(turner.newp, turner.oldp);
    EXPECT_EQ(turner.deltap, engine::Vec3(0));

    engine::LogCapture log;
    input().move_mouse({730, 360});  // 90 right: 90 degrees about the world vertical
    world.step();
    EXPECT_EQ(turner.deltap, engine::Vec3(90, 0, 0));
    EXPECT_TRUE(log.contains("(90.0, 0.0, 0.0)"));
    EXPECT_NEAR(glm::distance(looker.transform().up(), engine::Vec3(1, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(looker.transform().position(), engine::Vec3(5, 0, 0)), 0, 1e-4f);

    world.step();  // still: nothing, the last change is kept
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(turner.deltap, engine::Vec3(90, 0, 0));

    looker.transform().set_local_euler_angles({0, 0, 0});
    input().move_mouse({730, 270});  // 90 up the screen: 90 degrees about the world z
    world.step();
    EXPECT_EQ(turner.deltap, engine::Vec3(0, 90, 0));
    EXPECT_NEAR(glm::distance(looker.transform().up(), engine::Vec3(-1, 0, 0)), 0, 1e-4f);
}

TEST_F(TouchLook, TheTouchScreenListsEachSideAndCounts) {
    for (const char* name : {"textleft", "textright", "textcenter"}) world.add<engine::Text>(world.create(name));
    auto& screen = world.add<MultiTouchOv>(world.create("TouchTest"));
    EXPECT_EQ(screen.screenwidth, 1280);  // the screen's width unless the stage says
    screen.screenwidth = 640;
    auto text = [&](const char* name) { return world.object(name).get_component<engine::Text>()->text; };

    input().touch_down(0, {100.4f, 700});
    input().touch_down(1, {900, 300});
    input().touch_down(2, {639.9f, 0});
    world.step();
    EXPECT_EQ(text("textleft"), "(100.4, 20.0)\r\n(639.9, 720.0)\r\n");
    EXPECT_EQ(text("textright"), "(900.0, 420.0)\r\n");
    EXPECT_EQ(text("textcenter"), "3");

    for (int finger : {0, 1, 2}) input().touch_up(finger);
    world.step(3);
    EXPECT_EQ(text("textleft"), "");
    EXPECT_EQ(text("textright"), "");
    EXPECT_EQ(text("textcenter"), "0");
}

TEST_F(TouchLook, TiltMovesTheObjectInItsOwnFrameEachFrame) {
    world.add<AccelerometerInput>(looker);
    input().set_acceleration({0.5f, 0, -1});
    world.step(2);
    EXPECT_NEAR(looker.transform().position().x, 1, 1e-5f);
    EXPECT_NEAR(looker.transform().position().z, 2, 1e-5f);
}

}  // namespace
}  // namespace controls::test
