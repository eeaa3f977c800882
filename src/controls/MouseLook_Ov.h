#pragma once
// Mouse look: "Mouse X" turns the yaw, "Mouse Y" the pitch (clamped in MouseY mode).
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

    void on_start();
    void on_frame();
    static void describe(engine::Describe<MouseLook_Ov>& d);
};

}  // namespace controls
