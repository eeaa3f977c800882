#pragma once
// Decorative motion of menus and stages: helicopters orbiting a point, a tank model turning
// on show in the graphics settings, and a spinning rotor. In this engine's left-handed
// frame a positive turn about world up is clockwise seen from above.
#include "engine/describe.h"

namespace aircraft {

// `Which_Go_Orbit` circles the position of `Charkhesh_Hule` at `Speed` degrees a second,
// clockwise seen from above when `DavaranSaatGard` (the sense is taken at start).
class RotateHeliInLevel0 : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Which_Go_Orbit;
    engine::Ref<engine::SceneObject> Charkhesh_Hule;
    int Speed = 0;  // degrees per second
    bool DavaranSaatGard = true;

    void on_start() { sense_ = DavaranSaatGard ? 1.0f : -1.0f; }
    void on_frame();
    static void describe(engine::Describe<RotateHeliInLevel0>& d);

private:
    float sense_ = 1;
};

// The same, always clockwise.
class RotateHeliInLevel5 : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Which_Go_Orbit;
    engine::Ref<engine::SceneObject> Charkhesh_Hule;
    int Speed = 0;  // degrees per second

    void on_frame();
    static void describe(engine::Describe<RotateHeliInLevel5>& d);
};

// `RotateExample` circles the world origin counter-clockwise seen from above.
class RotateAbramInGraphic : public engine::Component {
public:
    static constexpr float kSpeed = 15;  // degrees per second
    engine::Ref<engine::SceneObject> RotateExample;

    void on_frame();
    static void describe(engine::Describe<RotateAbramInGraphic>& d);
};

// A rotor: its own object spins about its own vertical axis.
class RotateHeliBall : public engine::Component {
public:
    static constexpr float kSpeed = 1800;  // degrees per second

    void on_frame();
    static void describe(engine::Describe<RotateHeliBall>&) {}
};

}  // namespace aircraft
