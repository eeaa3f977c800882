#pragma once
// Mouse look: "Mouse X" turns the yaw, "Mouse Y" the pitch (clamped in MouseY mode).
// On a desktop whose mouse also drives the on-screen joystick and the fire buttons, a
// stage sets `holdMouseButton` so that only a drag with that button held looks around.
#include "controls/RotationAxes.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class MouseLook_Ov : public engine::Component {
public:
    using RotationAxes = ::controls::RotationAxes;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumY = -60;
    float maximumY = 60;
    float rotationY = 0;
    // The mouse button (0 left, 1 right, 2 middle) that must be held for the mouse to
    // look; below 0: every frame, with no button.
    int holdMouseButton = -1;

    void on_start();
    void on_frame();
    static void describe(engine::Describe<MouseLook_Ov>& d);
};

}  // namespace controls
