#pragma once
// A 2D turret that points at the pointer.
#include "engine/describe.h"

namespace minigame {

class TurretController : public engine::Component {
public:
    engine::Vec3 mouse_pos{0.0f};   // pixels, y up from the bottom of the screen
    engine::Vec3 object_pos{0.0f};  // likewise
    float angle = 0;                // degrees about z

    void on_physics_step();
    static void describe(engine::Describe<TurretController>& d);
};

}  // namespace minigame
