/*
 * Turns objects a little each frame by degrees per second times the frame's delta, so the pace
 * does not depend on the frame rate. The three orbiting components go through the orbit helpers,
 * which share the world-up axis and skip references that are not set; the rotor turns its own
 * transform directly. The sign of the angle sets the direction.
 */
#include "aircraft/heli_rotators.h"

#include "engine/world.h"

namespace aircraft {
namespace {

constexpr engine::Vec3 kUp{0, 1, 0};

void orbit(const engine::Ref<engine::SceneObject>& mover, engine::Vec3 centre, float degrees) {
    if (engine::SceneObject* m = mover.get()) m->transform().rotate_around(centre, kUp, degrees);
}

void orbit(const engine::Ref<engine::SceneObject>& mover, const engine::Ref<engine::SceneObject>& centre,
           float degrees) {
    // The centre's position is read anew at each call, so the orbit follows a centre that moves.
    if (const engine::SceneObject* c = centre.get()) orbit(mover, c->transform().position(), degrees);
}

}  // namespace

void RotateHeliInLevel0::on_frame() {
    // With Speed 30, a sense_ of -1 and a frame of 0.02 s the step is -0.6 degrees.
    orbit(Which_Go_Orbit, Charkhesh_Hule, sense_ * static_cast<float>(Speed) * world().time().delta());
}

void RotateHeliInLevel0::describe(engine::Describe<RotateHeliInLevel0>& d) {
    d.field("Which_Go_Orbit", &RotateHeliInLevel0::Which_Go_Orbit)
        .field("Charkhesh_Hule", &RotateHeliInLevel0::Charkhesh_Hule)
        .field("Speed", &RotateHeliInLevel0::Speed)
        .field("DavaranSaatGard", &RotateHeliInLevel0::DavaranSaatGard);
}

void RotateHeliInLevel5::on_frame() {
    orbit(Which_Go_Orbit, Charkhesh_Hule, static_cast<float>(Speed) * world().time().delta());
}

void RotateHeliInLevel5::describe(engine::Describe<RotateHeliInLevel5>& d) {
    d.field("Which_Go_Orbit", &RotateHeliInLevel5::Which_Go_Orbit)
        .field("Charkhesh_Hule", &RotateHeliInLevel5::Charkhesh_Hule)
        .field("Speed", &RotateHeliInLevel5::Speed);
}

// The minus sign gives the counter-clockwise turn; the centre is a fixed point, so only
// RotateExample has to be set.
void RotateAbramInGraphic::on_frame() { orbit(RotateExample, engine::Vec3(0.0f), -kSpeed * world().time().delta()); }

void RotateAbramInGraphic::describe(engine::Describe<RotateAbramInGraphic>& d) {
    d.field("RotateExample", &RotateAbramInGraphic::RotateExample);
}

// Five turns a second: a frame of 0.01 s adds 18 degrees about y.
void RotateHeliBall::on_frame() { transform().rotate({0, kSpeed * world().time().delta(), 0}); }

}  // namespace aircraft
