/*
 * Supplies the steps that homing missiles combine in a frame: get the target, compute a lead, turn
 * the nose, set the velocity. Results pass between steps through shared fields, with lead leaving
 * its offset in sp for the caller to use. The body and the target's mover are cached between
 * calls.
 */
#include "missiles/homing_family.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "missiles/TargetLock.h"
#include "missiles/kill.h"
#include "vehicles/MoveToWaypoint.h"

namespace missiles {

float HomingFamily::dt() const { return world().time().delta(); }

engine::Vec3 HomingFamily::position() const { return transform().position(); }

engine::Rigidbody* HomingFamily::body() {
    // An empty reference is looked up again on the next call, so a body added later is still
    // found.
    if (!rb_looked_ || !rb_) {
        rb_ = engine::Ref<engine::Rigidbody>(get_component<engine::Rigidbody>());
        rb_looked_ = true;
    }
    return rb_.get();
}

void HomingFamily::lead(engine::SceneObject& tgt, float factor, bool player_vehicle_from_axis) {
    // The mover is searched for only when the target changes, and the result is kept even when
    // there is none.
    if (led_.get() != &tgt) {
        led_ = tgt.ref();
        mover_ = engine::Ref<vehicles::MoveToWaypoint>(tgt.get_component<vehicles::MoveToWaypoint>());
    }
    const vehicles::MoveToWaypoint* m = mover_.get();
    if (!m || MissileSpeed == 0) return;
    engine::Vec3 from = tgt.transform().position();
    if (player_vehicle_from_axis && tgt.name() == "ShooterTankPowerFire") from = {0, 0, from.z};
    const float distance = engine::distance(position(), from);
    // At distance 5000 and speed 10000 the ratio is 0.5, so a moveVector of (0, 0, 20) with factor
    // 1 gives (0, 0, 10).
    sp = m->moveVector * factor * (distance / static_cast<float>(MissileSpeed));
}

void HomingFamily::aim_at(engine::Vec3 aim) {
    dir = aim - position();
    transform().set_rotation(engine::slerp(transform().rotation(), engine::look(dir), Rotationforce * dt()));
}

void HomingFamily::cruise(float scale) {
    // The frame time is part of the velocity: 10000 at a step of 0.02 gives 200.
    set_velocity(transform().forward() * (static_cast<float>(MissileSpeed) * dt() * scale));
}

void HomingFamily::set_velocity(engine::Vec3 v) {
    if (engine::Rigidbody* rb = body()) rb->set_velocity(v);
}

void HomingFamily::grow_turn_rate() {
    // With ac at 10, one second raises Rotationforce from 2 to 2.1; zero keeps it constant and
    // avoids the division.
    if (ac != 0) Rotationforce += dt() / ac;
}

engine::SceneObject* HomingFamily::target_this_step(bool lost_kills) {
    if (engine::SceneObject* tgt = target.get()) {
        startwithTarget = true;
        return tgt;
    }
    cruise();
    if (lost_kills && startwithTarget) self_kill();
    // Cleared after the check, so one loss arms the self-destruct once.
    startwithTarget = false;
    return nullptr;
}

void HomingFamily::self_kill() {
    if (kill* k = get_component<kill>()) k->SelfKill();
}

engine::SceneObject* HomingFamily::current_lock() const {
    engine::SceneObject* radar = world().find("RadarShower");
    const TargetLock* lock = radar ? radar->get_component<TargetLock>() : nullptr;
    return lock ? lock->target_to_be_destroyed.get() : nullptr;
}

}  // namespace missiles
