/*
 * Rebuilds the whole input state once a frame, so readers see plain values and need not ask the
 * input layer themselves. Direction buttons and sticks are reduced to the same signed form and
 * then added, which lets either drive the move and look fields. The remaining buttons are copied
 * by name, and the d-pad axes are turned into holds and presses by latches, the one state here
 * that depends on the previous frame.
 */
#include "infantry/InputControl.h"

#include <cmath>

#include "engine/world.h"
#include "platform/virtual_input.h"

namespace infantry {

namespace {

// Opposite buttons held together cancel to 0, the same as neither; otherwise the sign follows the
// one that is down.
float from_pair(bool negative, bool positive) { return negative == positive ? 0.0f : positive ? 1.0f : -1.0f; }

}  // namespace

// Works on the stick's length and not on each axis, so the direction is kept and a diagonal push
// is not pulled towards an axis. With a zone of 0.25, (0.6, 0) becomes (0.6 - 0.25) / 0.75, about
// 0.47, while (0.2, 0.1), with a length of about 0.22, reads as zero.
engine::Vec2 InputControl::dead_zone(engine::Vec2 v, float zone) {
    if (!(zone > 0)) zone = 0;  // negative or NaN counts as none
    // Leaves early because the scale below divides by `1 - zone`, which would be zero or negative.
    if (zone >= 1) return {0, 0};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // The negated test also turns a NaN stick into zero, and `len <= 0` prevents a division by
    // zero when the zone is 0 and the stick is centred.
    if (!(len >= zone) || len <= 0) return {0, 0};
    return v / len * ((len - zone) / (1 - zone));
}

float InputControl::AccelerateInput(float input) const {
    // Multiplying by the absolute value squares the size but keeps the sign: at 1/60 second 0.5
    // gives 0.25 and -0.5 gives -0.25. At 1/30 second each frame gives twice as much, so the total
    // over a second is the same.
    return input * std::fabs(input) * world().time().delta() * 60;
}

void InputControl::on_frame() {
    platform::VirtualInput& in = platform::virtual_input(world());
    leftHold = in.get_button("Left");
    rightHold = in.get_button("Right");
    forwardHold = in.get_button("Forward");
    backHold = in.get_button("Back");
    // The holds must be read before this, since both pairs are built from this frame's values.
    // Left and back are the negative sides.
    moveXButton = from_pair(leftHold, rightHold);
    moveYButton = from_pair(backHold, forwardHold);
    moveInput = dead_zone({in.get_axis("Joystick Move X"), in.get_axis("Joystick Move Y")}, deadzone);
    lookInput = dead_zone({in.get_axis("Joystick Look X"), in.get_axis("Joystick Look Y")}, deadzone);
    // The sum is not limited here: "Right" held with the stick at 0.47 gives 1.47, and a stick
    // pushed against the button takes away from it.
    moveX = moveXButton + moveInput.x;
    moveY = moveYButton + moveInput.y;
    // The mouse is added just as read; only the stick goes through the frame-time scaling, because
    // a held stick gives a steady rate.
    lookX = in.get_axis("Mouse X") + AccelerateInput(lookInput.x);
    lookY = in.get_axis("Mouse Y") + AccelerateInput(lookInput.y);
    buttons();
    // The negative side comes first in each pair of arguments: left here, down in the next call.
    // Swapping a pair would mirror the d-pad, and each latch must stay with its own side.
    dpad(in.get_axis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress, xboxDpadRightPress,
         xbdpLstate, xbdpRstate);
    dpad(in.get_axis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress, xboxDpadUpPress, xbdpDstate,
         xbdpUstate);
}

void InputControl::buttons() {
    platform::VirtualInput& in = platform::virtual_input(world());
    // A trigger counts as held above a tenth of its axis, so a slight resting value does not fire.
    // The button alone is enough, and a trigger crossing the threshold sets only the hold.
    fireHold = in.get_axis("Xbox R Trigger") > 0.1f || in.get_button("Fire");
    zoomHold = in.get_axis("Xbox L Trigger") > 0.1f || in.get_button("Zoom");
    mouseWheel = in.get_axis("Mouse Scroll Wheel");
    reloadPress = in.get_button_down("Reload");
    fireModePress = in.get_button_down("Fire Mode");
    jumpHold = in.get_button("Jump");
    jumpPress = in.get_button_down("Jump");
    crouchHold = in.get_button("Crouch");
    proneHold = in.get_button("Prone");
    sprintHold = in.get_button("Sprint");
    leanLeftHold = in.get_button("Lean Left");
    leanRightHold = in.get_button("Lean Right");
    useHold = in.get_button("Use");
    holsterPress = in.get_button_down("Holster Weapon");
    dropPress = in.get_button_down("Drop Weapon");
    bulletTimePress = in.get_button_down("Bullet Time");
    // The same button feeds both fields: the hold lasts while it is down, the press marks the
    // frame it went down.
    moveHold = in.get_button("Move Object");
    movePress = in.get_button_down("Move Object");
    throwHold = in.get_button("Throw Object");
    helpPress = in.get_button_down("Help");
    pausePress = in.get_button_down("Pause");
    restartHold = in.get_button("Restart");
    exitHold = in.get_button("Exit");
    selectNextPress = in.get_button_down("Select Next Weapon");
    selectPrevPress = in.get_button_down("Select Previous Weapon");
    // Paired with `kWeaponNames` by index, so both lists must keep the same order and the same
    // length as the loop's 10. Slot 0 comes first here, though the header declares it last.
    bool* weapons[] = {&selectWeap0Press, &selectWeap1Press, &selectWeap2Press, &selectWeap3Press, &selectWeap4Press,
                       &selectWeap5Press, &selectWeap6Press, &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
    static constexpr const char* kWeaponNames[] = {"Select Weapon 0", "Select Weapon 1", "Select Weapon 2",
                                                   "Select Weapon 3", "Select Weapon 4", "Select Weapon 5",
                                                   "Select Weapon 6", "Select Weapon 7", "Select Weapon 8",
                                                   "Select Weapon 9"};
    for (int i = 0; i < 10; ++i) *weapons[i] = in.get_button_down(kWeaponNames[i]);
}

// One d-pad axis: held one way clears the other side; the press is true in the first frame
// only, until the axis goes back to 0.
void InputControl::dpad(float axis, bool& negHold, bool& posHold, bool& negPress, bool& posPress, bool& negLatch,
                        bool& posLatch) {
    // There is no threshold, so even 0.01 counts as held. Going straight from right to left
    // without passing 0 still gives a new press, because each side clears the other's latch.
    if (axis > 0) {
        posHold = true;
        negHold = negPress = negLatch = false;
        // The press must be taken before the latch is set. With the axis at 1 for three frames it
        // reads true, false, false; in the other order it would never be true.
        posPress = !posLatch;
        posLatch = true;
    } else if (axis < 0) {
        negHold = true;
        posHold = posPress = posLatch = false;
        negPress = !negLatch;
        negLatch = true;
    } else {
        // NaN also ends up here, as it fails both comparisons, and releases everything.
        negHold = posHold = negPress = posPress = negLatch = posLatch = false;
    }
}

// The fields inherited from the kit are listed together with this class's own. The names are
// separate strings, so renaming a member does not rename its entry.
void InputControl::describe(engine::Describe<InputControl>& d) {
    d.field("fireHold", &InputControl::fireHold)
        .field("reloadPress", &InputControl::reloadPress)
        .field("fireModePress", &InputControl::fireModePress)
        .field("jumpHold", &InputControl::jumpHold)
        .field("jumpPress", &InputControl::jumpPress)
        .field("crouchHold", &InputControl::crouchHold)
        .field("proneHold", &InputControl::proneHold)
        .field("sprintHold", &InputControl::sprintHold)
        .field("zoomHold", &InputControl::zoomHold)
        .field("leanLeftHold", &InputControl::leanLeftHold)
        .field("leanRightHold", &InputControl::leanRightHold)
        .field("useHold", &InputControl::useHold)
        .field("holsterPress", &InputControl::holsterPress)
        .field("dropPress", &InputControl::dropPress)
        .field("bulletTimePress", &InputControl::bulletTimePress)
        .field("moveHold", &InputControl::moveHold)
        .field("movePress", &InputControl::movePress)
        .field("throwHold", &InputControl::throwHold)
        .field("helpPress", &InputControl::helpPress)
        .field("pausePress", &InputControl::pausePress)
        .field("restartHold", &InputControl::restartHold)
        .field("exitHold", &InputControl::exitHold)
        .field("selectNextPress", &InputControl::selectNextPress)
        .field("selectPrevPress", &InputControl::selectPrevPress)
        .field("selectWeap1Press", &InputControl::selectWeap1Press)
        .field("selectWeap2Press", &InputControl::selectWeap2Press)
        .field("selectWeap3Press", &InputControl::selectWeap3Press)
        .field("selectWeap4Press", &InputControl::selectWeap4Press)
        .field("selectWeap5Press", &InputControl::selectWeap5Press)
        .field("selectWeap6Press", &InputControl::selectWeap6Press)
        .field("selectWeap7Press", &InputControl::selectWeap7Press)
        .field("selectWeap8Press", &InputControl::selectWeap8Press)
        .field("selectWeap9Press", &InputControl::selectWeap9Press)
        .field("selectWeap0Press", &InputControl::selectWeap0Press)
        .field("mouseWheel", &InputControl::mouseWheel)
        .field("leftHold", &InputControl::leftHold)
        .field("rightHold", &InputControl::rightHold)
        .field("forwardHold", &InputControl::forwardHold)
        .field("backHold", &InputControl::backHold)
        .field("moveXButton", &InputControl::moveXButton)
        .field("moveYButton", &InputControl::moveYButton)
        .field("deadzone", &InputControl::deadzone)
        .field("moveInput", &InputControl::moveInput)
        .field("lookInput", &InputControl::lookInput)
        .field("moveX", &InputControl::moveX)
        .field("moveY", &InputControl::moveY)
        .field("lookX", &InputControl::lookX)
        .field("lookY", &InputControl::lookY)
        .field("xboxDpadLeftHold", &InputControl::xboxDpadLeftHold)
        .field("xboxDpadRightHold", &InputControl::xboxDpadRightHold)
        .field("xboxDpadUpHold", &InputControl::xboxDpadUpHold)
        .field("xboxDpadDownHold", &InputControl::xboxDpadDownHold)
        .field("xboxDpadLeftPress", &InputControl::xboxDpadLeftPress)
        .field("xboxDpadRightPress", &InputControl::xboxDpadRightPress)
        .field("xboxDpadUpPress", &InputControl::xboxDpadUpPress)
        .field("xboxDpadDownPress", &InputControl::xboxDpadDownPress)
        .field("xbdpLstate", &InputControl::xbdpLstate)
        .field("xbdpRstate", &InputControl::xbdpRstate)
        .field("xbdpUstate", &InputControl::xbdpUstate)
        .field("xbdpDstate", &InputControl::xbdpDstate);
}

}  // namespace infantry
