#pragma once
// The on-foot stages' input: once a frame it reads the named buttons and axes (keys, mouse,
// controller and the on-screen controls alike) into plain fields that the first-person kit
// reads, with a radial dead zone on both sticks and a squared, frame-rate-free look stick.
#include "engine/describe.h"
#include "engine/math_types.h"
#include "platform/fps_kit/KitInput.h"

namespace infantry {

class InputControl : public platform::KitInput {
public:
    // fireHold, reloadPress, jumpHold, jumpPress, crouchHold, sprintHold, zoomHold,
    // leanLeftHold, leanRightHold, useHold, moveX, moveY, lookX and lookY are the kit's.
    bool fireModePress = false;
    bool proneHold = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;
    bool helpPress = false;
    bool pausePress = false;
    bool restartHold = false;
    bool exitHold = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
         selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false,
         selectWeap9Press = false, selectWeap0Press = false;
    float mouseWheel = 0;
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0;  // -1, 0 or 1 from "Left"/"Right"
    float moveYButton = 0;  // -1, 0 or 1 from "Back"/"Forward"
    float deadzone = 0.25f;  // of a stick's deflection; 1 or more reads nothing
    engine::Vec2 moveInput{0, 0};  // the move stick after the dead zone
    engine::Vec2 lookInput{0, 0};  // the look stick after the dead zone
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;  // press latches

    void on_frame();
    // input × |input| × frame time × 60: fine near the centre, the same turn at any frame rate.
    float AccelerateInput(float input) const;
    // The radial dead zone: 0 inside it, then rising from 0 at its edge to 1 at full deflection.
    static engine::Vec2 dead_zone(engine::Vec2 v, float zone);

    static void describe(engine::Describe<InputControl>& d);

private:
    void buttons();
    void dpad(float axis, bool& negHold, bool& posHold, bool& negPress, bool& posPress, bool& negLatch, bool& posLatch);
};

}  // namespace infantry
