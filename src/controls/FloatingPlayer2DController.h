#pragma once
// Pushes its 2D body by the virtual "Horizontal" and "Vertical" axes, harder while
// "Boost" is held.
#include "engine/describe.h"
#include "engine/world.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace controls {

class FloatingPlayer2DController : public engine::Component {
public:
    float moveForce = 5;
    float boostMultiplier = 2;
    engine::Ref<engine::Rigidbody2D> myBody;

    void on_start();
    void on_physics_step();
    static void describe(engine::Describe<FloatingPlayer2DController>& d);
};

}  // namespace controls
