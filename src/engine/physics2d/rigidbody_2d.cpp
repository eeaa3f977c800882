/*
 * Forwards a component's calls to its body in the physics world, found through the world's
 * Physics2DSystem on each call. Enabling and disabling add and remove the component there; without
 * a system, getters fall back and setters do nothing.
 */
#include "engine/physics2d/rigidbody_2d.h"

#include "engine/physics2d/physics_2d_system.h"
#include "engine/world.h"

namespace engine {

PhysicsWorld2D* Rigidbody2D::physics() const {
    auto* s = world().service<Physics2DSystem>();
    return s ? &s->physics() : nullptr;
}

Vec2 Rigidbody2D::position() const {
    const PhysicsWorld2D* p = physics();
    // Before a body exists, or after it is gone, the object's own transform answers instead.
    if (p && p->alive(body_)) return p->position(body_);
    const Vec3 t = transform().position();
    return {t.x, t.y};
}

Vec2 Rigidbody2D::velocity() const {
    const PhysicsWorld2D* p = physics();
    return p ? p->velocity(body_) : Vec2(0.0f);
}

void Rigidbody2D::set_velocity(Vec2 v) {
    if (PhysicsWorld2D* p = physics()) p->set_velocity(body_, v);
}

float Rigidbody2D::angular_velocity() const {
    const PhysicsWorld2D* p = physics();
    return p ? p->angular_velocity(body_) : 0.0f;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
    if (PhysicsWorld2D* p = physics()) p->set_angular_velocity(body_, degrees_per_second);
}

void Rigidbody2D::add_force(Vec2 force, ForceMode2D mode) {
    PhysicsWorld2D* p = physics();
    if (!p) return;
    // With mass 2, an impulse of 4 changes the speed by 2 at once; a force of 4 adds 0.04 over a
    // 0.02 second step.
    if (mode == ForceMode2D::Impulse) p->apply_impulse(body_, force);
    else p->apply_force(body_, force);
}

// Only records the request, so a second call before the step replaces the first.
void Rigidbody2D::move_position(Vec2 position) {
    move_pending_ = true;
    move_target_ = position;
}

void Rigidbody2D::on_enable() {
    // Without a system nothing is lost: its constructor takes on components already enabled.
    if (auto* s = world().service<Physics2DSystem>()) s->add_body(*this);
}

void Rigidbody2D::on_disable() {
    if (auto* s = world().service<Physics2DSystem>()) s->remove_body(*this);
}

void Rigidbody2D::describe(Describe<Rigidbody2D>& d) {
    d.field("body_type", &Rigidbody2D::body_type)
        .field("mass", &Rigidbody2D::mass)
        .field("gravity_scale", &Rigidbody2D::gravity_scale)
        .field("linear_drag", &Rigidbody2D::linear_drag)
        .field("angular_drag", &Rigidbody2D::angular_drag)
        .field("fixed_rotation", &Rigidbody2D::fixed_rotation)
        .field("bullet", &Rigidbody2D::bullet)
        .field("simulated", &Rigidbody2D::simulated);
}

}  // namespace engine
