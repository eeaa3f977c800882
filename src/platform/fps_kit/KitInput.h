#pragma once
// What the first-person kit reads of the player's input each frame: plain fields that the
// game's input component fills (it derives from this). The kit never reads the devices.
#include "engine/describe.h"

namespace platform {

class KitInput : public engine::Component {
public:
    bool fireHold = false;
    bool reloadPress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    float moveX = 0;  // sideways, -1 left .. 1 right (buttons and stick may add up to 2)
    float moveY = 0;  // forward, -1 back .. 1 forward
    float lookX = 0;  // this frame's turn, in look units (degrees before the walker's sensitivity)
    float lookY = 0;  // this frame's pitch, up positive
};

// The scene's kit input, or null.
KitInput* kit_input(engine::World& world);

}  // namespace platform
