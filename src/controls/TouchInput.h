#pragma once
// Drag to look: the first touch's movement turns the object; the last step keeps
// turning it after the finger lifts.
#include "controls/RotationAxes.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class TouchInput : public engine::Component {
public:
    using RotationAxes = ::controls::RotationAxes;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float horizontalSpeed = 0.0001f;
    float verticalSpeed = 0.0001f;
    engine::Vec2 Correct_touch{0, 0};
    float h = 0;
    float v = 0;

    void on_frame();
    static void describe(engine::Describe<TouchInput>& d);
};

}  // namespace controls
