// The on-foot input: dead zones, opposite buttons, the d-pad and the look stick.
#include "foot_fixture.h"

#include "engine/input/input.h"

namespace infantry::test {
namespace {

// Drives the input component on its own, with no body or camera. The base constructor has already
// built the world when the initializer of `control` uses it, so that order of base and member must
// stay.
class OnFootInput : public FootTest {
public:
    OnFootInput() : control(world.add<InputControl>(world.create("InputControl"))) {}
    InputControl& control;
};

TEST_F(OnFootInput, TheMoveStickStartsAtTheDeadZonesEdge) {
    struct Case {
        float stick, zone, moveX;
    };
    // Past the zone the stick is rescaled to run from 0 to 1: (0.625 - 0.25) / (1 - 0.25) = 0.5. A
    // zone of 1 or more leaves no travel and must give 0, not a division by zero; a negative zone
    // counts as none.
    for (const Case c : {Case{0.2f, 0.25f, 0}, Case{0.625f, 0.25f, 0.5f}, Case{1, 0.25f, 1}, Case{0.5f, 1, 0},
                         Case{0.5f, 2, 0}, Case{0.5f, -1, 0.5f}, Case{-1, 0.25f, -1}}) {
        SCOPED_TRACE(std::to_string(c.stick) + " zone " + std::to_string(c.zone));
        control.deadzone = c.zone;
        input().set_axis("Joystick Move X", c.stick);
        world.step();
        EXPECT_NEAR(control.moveX, c.moveX, 1e-5f);
    }
}

TEST_F(OnFootInput, OppositeButtonsCancelAndAddToTheStick) {
    input().press("Left");
    input().press("Right");
    world.step();
    EXPECT_EQ(control.moveXButton, 0);
    // Left stays held, so the button's -1 and the stick's +1 add up to 0 below.
    input().release("Right");
    input().set_axis("Joystick Move X", 1);
    world.step();
    EXPECT_EQ(control.moveXButton, -1);
    EXPECT_NEAR(control.moveX, 0, 1e-6f);
    input().press("Forward");
    world.step();
    EXPECT_EQ(control.moveYButton, 1);
}

TEST_F(OnFootInput, ADpadPressCountsOnceUntilReleasedAndTheOtherSideClearsTheFirst) {
    engine::Input& raw = *world.service<engine::Input>();
    raw.press_controller_button("dpright");
    std::vector<bool> presses;
    for (int i = 0; i < 3; ++i) {
        world.step();
        presses.push_back(control.xboxDpadRightPress);
        EXPECT_TRUE(control.xboxDpadRightHold);
    }
    EXPECT_EQ(presses, (std::vector<bool>{true, false, false}));
    raw.release_controller_button("dpright");
    // Both changes fall between two steps, so a single frame has to start the left press and clear
    // the right side's hold and state.
    raw.press_controller_button("dpleft");
    world.step();
    EXPECT_TRUE(control.xboxDpadLeftPress);
    EXPECT_FALSE(control.xboxDpadRightHold);
    EXPECT_FALSE(control.xbdpRstate);
    raw.release_controller_button("dpleft");
    // This step lets the component see the button up; the next press then counts as a new one.
    world.step();
    raw.press_controller_button("dpleft");
    world.step();
    EXPECT_TRUE(control.xboxDpadLeftPress);  // pressed again
}

TEST_F(OnFootInput, AHalfDeflectedLookStickTurnsAQuarterAsFast) {
    // With no dead zone the half deflection stays 0.5, and the squared response gives 0.5 × 0.5 =
    // 0.25 of the full turn.
    control.deadzone = 0;
    input().set_axis("Joystick Look X", 1);
    world.step();
    const float full = control.lookX;
    input().set_axis("Joystick Look X", 0.5f);
    world.step();
    EXPECT_GT(full, 0);
    EXPECT_NEAR(control.lookX, full / 4, 1e-5f);
    // The same turn a second at any frame rate.
    EXPECT_NEAR(full, 1.0f, 1e-4f);  // 60 × 1/60 s
}

TEST_F(OnFootInput, ButtonsAndTriggersFillTheirFieldsAndUnknownNamesReadNothing) {
    engine::Input& raw = *world.service<engine::Input>();
    raw.set_controller_axis("righttrigger", 0.5f);
    input().press("Jump");
    world.step();
    EXPECT_TRUE(control.fireHold);
    EXPECT_TRUE(control.jumpPress);
    EXPECT_TRUE(control.jumpHold);
    // Jump is still down: the press lasts one frame, the hold lasts as long as the button.
    world.step();
    EXPECT_FALSE(control.jumpPress);
    EXPECT_TRUE(control.jumpHold);
    EXPECT_EQ(raw.get_axis("No Such Axis"), 0);
    EXPECT_FALSE(raw.get_button("No Such Button"));
}

}  // namespace
}  // namespace infantry::test
