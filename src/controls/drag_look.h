#pragma once
// What the two drag-to-look components share: their fields, reading the first touch's
// movement and turning it into the yaw and pitch steps of the chosen axis.
#include "controls/RotationAxes.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class DragLook : public engine::Component {
public:
    using RotationAxes = ::controls::RotationAxes;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float horizontalSpeed;
    float verticalSpeed;
    engine::Vec2 Correct_touch{0, 0};
    float h = 0;
    float v = 0;

protected:
    explicit DragLook(float speed) : horizontalSpeed(speed), verticalSpeed(speed) {}

    template <class T>
    static void describe_drag(engine::Describe<T>& d) {
        d.field("axes", &DragLook::axes)
            .field("horizontalSpeed", &DragLook::horizontalSpeed)
            .field("verticalSpeed", &DragLook::verticalSpeed)
            .field("Correct_touch", &DragLook::Correct_touch)
            .field("h", &DragLook::h)
            .field("v", &DragLook::v);
    }
    // Correct_touch from touch 0 this frame; false while no finger is down.
    bool read_touch();
    // MouseY sets the pitch step `v` from the movement's y, MouseX the yaw step `h` from
    // its x; MouseXAndY changes neither.
    void take_step(engine::Vec2 movement);
};

}  // namespace controls
