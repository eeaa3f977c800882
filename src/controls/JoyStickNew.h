#pragma once
// Turns the yaw and pitch carriers by the virtual "Horizontal" and "Vertical" axes
// (an on-screen stick, the keys or a game controller's stick).
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class JoyStickNew : public engine::Component {
public:
    float moveForce = 5;
    engine::Ref<engine::SceneObject> RotateXobject;
    engine::Ref<engine::SceneObject> RotateYobject;

    void on_physics_step();
    static void describe(engine::Describe<JoyStickNew>& d);
};

}  // namespace controls
