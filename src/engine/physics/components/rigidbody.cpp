/*
 * Passes the component's calls on to the world's PhysicsWorld3D, naming the body by the handle
 * body_. Enabling and disabling the component has the Physics3DSystem add or remove that body. The
 * simulation is looked up again on each call, so no pointer to it is kept here. When the world has
 * no such service, commands do nothing and queries fall back to the transform, zero or false.
 * ConstantForce builds on the same calls to push the body every step.
 */
#include "engine/physics/components/rigidbody.h"

#include "engine/log.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/world.h"

namespace engine {

// Null when the world has no Physics3DSystem service, so callers test the result before using it.
PhysicsWorld3D* Rigidbody::physics() const {
    auto* s = world().service<Physics3DSystem>();
    return s ? &s->physics() : nullptr;
}

BodySettings Rigidbody::settings() const {
    const auto c = constraints;
    BodySettings s;
    s.mass = mass;
    s.drag = drag;
    s.angular_drag = angular_drag;
    s.use_gravity = use_gravity;
    s.kinematic = is_kinematic;
    s.continuous = collision_detection == CollisionDetection::Continuous;
    // Each axis tests its own bit: constraints of 10 (2 + 8) freeze X and Z and leave Y free,
    // while FreezePosition, 14, sets all three.
    s.freeze_position = {has(c, RigidbodyConstraints::FreezePositionX), has(c, RigidbodyConstraints::FreezePositionY),
                         has(c, RigidbodyConstraints::FreezePositionZ)};
    s.freeze_rotation = {has(c, RigidbodyConstraints::FreezeRotationX), has(c, RigidbodyConstraints::FreezeRotationY),
                         has(c, RigidbodyConstraints::FreezeRotationZ)};
    return s;
}

// The contains test covers an object whose body is not in the simulation: its transform then
// answers instead.
Vec3 Rigidbody::position() const {
    const PhysicsWorld3D* p = physics();
    return p && p->contains(body_) ? p->position(body_) : transform().position();
}

Quat Rigidbody::rotation() const {
    const PhysicsWorld3D* p = physics();
    return p && p->contains(body_) ? p->rotation(body_) : transform().rotation();
}

// Both outputs are written on either path: if the simulation cannot supply the pose, position and
// rotation both come from the transform, so the two are not mixed from different sources.
void Rigidbody::pose(Vec3& position, Quat& rotation) const {
    const PhysicsWorld3D* p = physics();
    if (p && p->pose(body_, position, rotation)) return;
    position = transform().position();
    rotation = transform().rotation();
}

Vec3 Rigidbody::velocity() const {
    const PhysicsWorld3D* p = physics();
    return p ? p->velocity(body_) : Vec3(0.0f);
}

void Rigidbody::set_velocity(Vec3 v) {
    if (PhysicsWorld3D* p = physics()) p->set_velocity(body_, v);
}

Vec3 Rigidbody::angular_velocity() const {
    const PhysicsWorld3D* p = physics();
    return p ? p->angular_velocity(body_) : Vec3(0.0f);
}

void Rigidbody::set_angular_velocity(Vec3 v) {
    if (PhysicsWorld3D* p = physics()) p->set_angular_velocity(body_, v);
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (PhysicsWorld3D* p = physics()) p->add_force(body_, force, mode);
}

// Turns the force from the body's axes into world axes before passing it on: on a body turned 90
// degrees about Y, a force along its own Z acts along world X.
void Rigidbody::add_relative_force(Vec3 force, ForceMode mode) { add_force(rotation() * force, mode); }

void Rigidbody::add_force_at_position(Vec3 force, Vec3 point, ForceMode mode) {
    if (PhysicsWorld3D* p = physics()) p->add_force_at_position(body_, force, point, mode);
}

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
    if (PhysicsWorld3D* p = physics()) p->add_torque(body_, torque, mode);
}

void Rigidbody::add_explosion_force(float force, Vec3 position, float radius, float upwards_modifier, ForceMode mode) {
    if (PhysicsWorld3D* p = physics()) p->add_explosion_force(body_, force, position, radius, upwards_modifier, mode);
}

void Rigidbody::move_position(Vec3 position) {
    if (PhysicsWorld3D* p = physics()) p->move_position(body_, position);
}

void Rigidbody::move_rotation(Quat rotation) {
    if (PhysicsWorld3D* p = physics()) p->move_rotation(body_, rotation);
}

void Rigidbody::move_pose(Vec3 position, Quat rotation) {
    if (PhysicsWorld3D* p = physics()) p->move_pose(body_, position, rotation);
}

bool Rigidbody::is_sleeping() const {
    const PhysicsWorld3D* p = physics();
    return p && p->is_sleeping(body_);
}

void Rigidbody::wake_up() {
    if (PhysicsWorld3D* p = physics()) p->wake_up(body_);
}

void Rigidbody::on_enable() {
    if (auto* s = world().service<Physics3DSystem>()) s->add_body(*this);
}

void Rigidbody::on_disable() {
    if (auto* s = world().service<Physics3DSystem>()) s->remove_body(*this);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angular_drag", &Rigidbody::angular_drag)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("collision_detection", &Rigidbody::collision_detection)
        .field("constraints", &Rigidbody::constraints)
        .op("WakeUp", &Rigidbody::wake_up);
}

Rigidbody& get_or_add_rigidbody(SceneObject& object) {
    if (Rigidbody* rb = object.get_component<Rigidbody>()) return *rb;
    return *object.add_component<Rigidbody>();
}

// The Rigidbody is looked up on every step, so one that is added, removed or disabled later is
// taken into account without any cached pointer.
void ConstantForce::on_physics_step() {
    Rigidbody* rb = get_component<Rigidbody>();
    if (!rb || !rb->is_active_and_enabled()) return;
    // Read once so that the relative force and the relative torque use the same orientation.
    const Quat turn = rb->rotation();
    // Forces last for one step only, which is why the push is given again each time.
    rb->add_force(force + turn * relative_force);
    rb->add_torque(torque + turn * relative_torque);
}

void ConstantForce::describe(Describe<ConstantForce>& d) {
    d.field("force", &ConstantForce::force)
        .field("relative_force", &ConstantForce::relative_force)
        .field("torque", &ConstantForce::torque)
        .field("relative_torque", &ConstantForce::relative_torque);
}

}  // namespace engine
