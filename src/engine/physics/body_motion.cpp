// Moving bodies: poses, velocities and forces.
#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Applies the world-space inertia without building its matrix: the vector is turned into body
// axes, scaled by the diagonal inertia there, and turned back. The transpose serves as the inverse
// because the basis is a pure rotation.
btVector3 world_inertia_times(const btRigidBody& rb, const btVector3& v) {
    const btMatrix3x3& r = rb.getWorldTransform().getBasis();
    return r * (rb.getLocalInertia() * (r.transpose() * v));
}

}  // namespace

// pose leaves its outputs untouched for an unknown id, so the defaults set here come back: the
// origin, and for rotation the identity.
Vec3 PhysicsWorld3D::position(BodyId id) const {
    Vec3 p(0.0f);
    Quat r(1.0f, 0.0f, 0.0f, 0.0f);
    pose(id, p, r);
    return p;
}

Quat PhysicsWorld3D::rotation(BodyId id) const {
    Vec3 p(0.0f);
    Quat r(1.0f, 0.0f, 0.0f, 0.0f);
    pose(id, p, r);
    return r;
}

bool PhysicsWorld3D::pose(BodyId id, Vec3& position, Quat& rotation) const {
    const BodyRecord* b = impl_->body(id);
    if (!b) return false;
    // A kinematic body reports the pose it was last given, so callers read back exactly what they
    // set, whatever pose the Bullet object holds.
    if (b->settings.kinematic && b->given) {
        position = b->given_position;
        rotation = b->given_rotation;
        return true;
    }
    const btTransform t = impl_->object_pose(*b);
    position = from_bt(t.getOrigin());
    rotation = from_bt(t.getRotation());
    return true;
}

// Teleports (set_*) and kinematic moves (move_*) differ only in how the pose is handed over.
void PhysicsWorld3D::place(BodyId id, const Vec3* position, const Quat* rotation, bool teleport) {
    BodyRecord* b = impl_->body(id);
    if (!b) return;
    // Both halves are checked before anything is stored, so a bad rotation also leaves the
    // position unchanged.
    if (position && !finite(*position)) return log_rejected("body position is not finite");
    Quat r;
    if (rotation && !unit_rotation(*rotation, r)) return log_rejected("body rotation is not finite");
    // Starts from the current pose so that a call giving only one half keeps the other.
    btTransform pose = impl_->object_pose(*b);
    if (position) pose.setOrigin(to_bt(*position));
    if (rotation) pose.setRotation(to_bt(r));
    if (b->settings.kinematic) {
        Vec3 was_position;
        Quat was_rotation;
        // The half not given is taken from the last reported pose: after a move to (1, 0, 0), a
        // rotation-only call keeps (1, 0, 0) as the given position. The this-> is needed because
        // the local variable hides the method.
        this->pose(id, was_position, was_rotation);
        b->given_position = position ? *position : was_position;
        b->given_rotation = rotation ? r : was_rotation;
        b->given = true;
    }
    impl_->set_body_transform(id.index, pose, teleport);
}

// A null pointer tells place to leave that half alone; the last argument separates a teleport from
// a move.
void PhysicsWorld3D::set_position(BodyId id, Vec3 position) { place(id, &position, nullptr, true); }
void PhysicsWorld3D::set_rotation(BodyId id, Quat rotation) { place(id, nullptr, &rotation, true); }
void PhysicsWorld3D::set_pose(BodyId id, Vec3 position, Quat rotation) { place(id, &position, &rotation, true); }
void PhysicsWorld3D::move_position(BodyId id, Vec3 position) { place(id, &position, nullptr, false); }
void PhysicsWorld3D::move_rotation(BodyId id, Quat rotation) { place(id, nullptr, &rotation, false); }
void PhysicsWorld3D::move_pose(BodyId id, Vec3 position, Quat rotation) { place(id, &position, &rotation, false); }

Vec3 PhysicsWorld3D::velocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? from_bt(b->rb->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld3D::set_velocity(BodyId id, Vec3 velocity) {
    BodyRecord* b = impl_->dynamic_body(id);
    if (!b) return;
    if (!finite(velocity)) return log_rejected("velocity is not finite");
    b->rb->setLinearVelocity(to_bt(velocity));
    // Bullet does not integrate sleeping bodies, so without waking it a resting body would keep
    // the new velocity but not move.
    b->rb->activate(true);
}

Vec3 PhysicsWorld3D::angular_velocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    return b ? from_bt(b->rb->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld3D::set_angular_velocity(BodyId id, Vec3 velocity) {
    BodyRecord* b = impl_->dynamic_body(id);
    if (!b) return;
    if (!finite(velocity)) return log_rejected("angular velocity is not finite");
    b->rb->setAngularVelocity(to_bt(velocity));
    b->rb->activate(true);
}

void PhysicsWorld3D::wake_up(BodyId id) {
    if (BodyRecord* b = impl_->dynamic_body(id)) b->rb->activate(true);
}

bool PhysicsWorld3D::is_sleeping(BodyId id) const {
    const BodyRecord* b = impl_->body(id);
    // Only a body already put to sleep counts, not one merely waiting to be; an unknown id gives
    // false.
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

// Bullet accumulates forces until the end of the step and then clears them; impulses
// change the velocity at once, which the step then integrates.
void PhysicsWorld3D::add_force(BodyId id, Vec3 force, ForceMode mode) {
    BodyRecord* b = impl_->dynamic_body(id);
    if (!b) return;
    if (!finite(force)) return log_rejected("force is not finite");
    btRigidBody& rb = *b->rb;
    const btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Bullet divides the force by the mass, so multiplying first cancels it: acceleration 3 on
        // mass 2 is applied as force 6 and yields 3 again.
        case ForceMode::Acceleration: rb.applyCentralForce(f * b->settings.mass); break;
        // An impulse is divided by the mass: 10 on mass 5 adds 2 to the velocity.
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        // Writing the velocity directly skips the linear factor that Bullet applies to impulses,
        // so it is multiplied in here to keep locked axes still.
        case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
    rb.activate(true);
}

void PhysicsWorld3D::add_force_at_position(BodyId id, Vec3 force, Vec3 point, ForceMode mode) {
    BodyRecord* b = impl_->dynamic_body(id);
    if (!b) return;
    if (!finite(force) || !finite(point)) return log_rejected("force or its point is not finite");
    btRigidBody& rb = *b->rb;
    // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
    // position. The offset is what turns part of the push into spin.
    const btVector3 arm = to_bt(point) - rb.getCenterOfMassPosition();
    const btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, arm); break;
        case ForceMode::Acceleration: rb.applyForce(f * b->settings.mass, arm); break;
        case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
        // Scaling by mass makes the linear change independent of it: 2 on mass 4 becomes impulse
        // 8, which adds 2. The spin gained still depends on the body's inertia.
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->settings.mass, arm); break;
    }
    rb.activate(true);
}

void PhysicsWorld3D::add_torque(BodyId id, Vec3 torque, ForceMode mode) {
    BodyRecord* b = impl_->dynamic_body(id);
    if (!b) return;
    if (!finite(torque)) return log_rejected("torque is not finite");
    btRigidBody& rb = *b->rb;
    const btVector3 t = to_bt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        // Inertia plays the part that mass plays for forces. With inertia 2 about an axis, an
        // angular acceleration of 1 is applied as torque 2, which Bullet divides back to 1.
        case ForceMode::Acceleration: rb.applyTorque(world_inertia_times(rb, t)); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        // As with linear velocity, the factor must be applied by hand because the velocity is set
        // directly.
        case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor()); break;
    }
    rb.activate(true);
}

void PhysicsWorld3D::add_explosion_force(BodyId id, float force, Vec3 position, float radius, float upwards_modifier,
                                         ForceMode mode) {
    BodyRecord* b = impl_->dynamic_body(id);
    if (!b) return;
    if (!finite(force) || !finite(position) || !finite(radius) || !finite(upwards_modifier) || radius <= 0.0f)
        return log_rejected("explosion needs finite values and a positive radius");
    btRigidBody& rb = *b->rb;
    btVector3 min, max;
    // Distance is measured to the body's world-aligned bounding box, so a large body is reached by
    // its near side even when its centre lies outside the radius.
    rb.getAabb(min, max);
    const btVector3 centre = to_bt(position);
    // Clamps the explosion's centre into the box on each axis. For a box from -1 to 1 and a centre
    // at x = 5, the nearest x is 1 and the distance 4; a centre inside the box gives 0 and so the
    // full force.
    btVector3 closest = centre;
    closest.setMax(min);
    closest.setMin(max);
    const float distance = (closest - centre).length();
    if (distance >= radius) return;
    // The modifier lowers the point the push comes from, tilting it upwards when positive. It
    // alters only the direction, since the distance was taken from the true centre.
    btVector3 direction = rb.getCenterOfMassPosition() - (centre - btVector3(0, upwards_modifier, 0));
    const float length = direction.length();
    // When that point coincides with the centre of mass there is no direction to normalise, so the
    // push goes straight up.
    direction = length > 1e-6f ? direction / length : btVector3(0, 1, 0);
    // The force falls off linearly to zero at the radius: 100 at distance 4 of radius 10 gives 60.
    // add_force then applies the mode and wakes the body; acting on the centre of mass, the push
    // adds no spin.
    add_force(id, from_bt(direction * (force * (1.0f - distance / radius))), mode);
}

}  // namespace engine
