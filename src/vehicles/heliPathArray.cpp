/*
 * Combines route driving in the physics step with a firing routine that spans several frames. The
 * physics step drives first and then looks for a pending order; taking one sets moveSpeed to 0 and
 * starts shoot(), which aims, calls fire() and gives the speed back. The two sides meet in
 * moveSpeed, while fired_body_ tells the routine whether fire() launched a body.
 */
#include "vehicles/heliPathArray.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/route_steps.h"

namespace vehicles {

void heliPathArray::on_start() {
    path = copy_point_route(object(), RoadForMove, HeightMode::Absolute, heightOffset);
    currentIndex = start_index(path, transform().position(), findNearRoad);
    // Looked up once by name, replacing whatever target the described field held.
    target = engine::Ref<engine::SceneObject>(world().find("ShooterTankPowerFire"));
    rb = engine::Ref<engine::Rigidbody>(get_component<engine::Rigidbody>());
}

void heliPathArray::on_physics_step() {
    if (!path.empty()) {
        currentIndex = valid_index(currentIndex, path.size());
        const engine::Vec3 point = path[static_cast<size_t>(currentIndex)];
        drive_step(object(), rb.get(), point, static_cast<float>(moveSpeed), rotateSpeed, world().time().delta());
        if (engine::distance(transform().position(), point) < stopDistance)
            currentIndex = (static_cast<size_t>(currentIndex) + 1 < path.size()) ? currentIndex + 1 : 0;
    }
    // This stands outside the path check, so a helicopter without a route can still fire. Without
    // a target the order stays pending; clearing allowShoot makes one order start one routine.
    if (allowShoot && target) {
        moveSpeed = 0;
        allowShoot = false;
        start_routine(shoot());
    }
}

// The scatter is drawn once per shot, so the nose swings toward one steady point instead of
// jittering. The default errorPosition of 50 shifts that point by up to 50 units.
engine::Routine heliPathArray::shoot() {
    shot_running_ = true;
    engine::Vec3 offset = world().random().inside_unit_sphere() * static_cast<float>(errorPosition);
    float t = 0;
    // The target is looked at again on every aim step: it may be destroyed mid-swing,
    // and then the shot goes where the nose points.
    while (engine::SceneObject* aim_at = target.get()) {
        engine::Transform& own = transform();
        const engine::Vec3 aim = engine::normalise(aim_at->transform().position() - own.position() + offset);
        const engine::Quat from = rb ? rb->rotation() : own.rotation();
        // The fraction t starts at 0, so the first step leaves the rotation as it was. At
        // rotateSpeed 5 and 0.02 s frames it grows by 0.1 a frame, giving about ten steps. While
        // the target lives, only a positive rotateSpeed brings t to 1 and ends the loop.
        own.set_rotation(engine::slerp(from, engine::look(aim), t));
        t += world().time().delta() * rotateSpeed;
        co_await engine::next_frame();
        if (t >= 1) break;
    }
    offset = engine::Vec3(0.0f);
    fire();
    // fire() must run first, as it sets this flag; a shot without a rigid body skips the pause.
    if (fired_body_) co_await engine::wait_seconds(shootDelay);
    moveSpeed = kSpeedAfterShot;
    shot_running_ = false;
}

// Without a firePoint the shot leaves from the helicopter's own position. Its direction comes from
// the helicopter's rotation in both cases, so the muzzle object sets only the place.
void heliPathArray::fire() {
    const engine::SceneObject* from = firePoint.get();
    const engine::Vec3 at = from ? from->transform().position() : transform().position();
    const engine::Ref<engine::SceneObject> copy = world().instantiate(bullet, at, transform().rotation());
    engine::Rigidbody* body = copy ? copy->get_component<engine::Rigidbody>() : nullptr;
    fired_body_ = body != nullptr;
    if (!body) return;
    body->set_velocity(copy->transform().forward() * kShotSpeed);
    world().remove(*copy, kShotLifetime);
}

void heliPathArray::describe(engine::Describe<heliPathArray>& d) {
    d.field("path", &heliPathArray::path)
        .field("heightOffset", &heliPathArray::heightOffset)
        .field("RoadForMove", &heliPathArray::RoadForMove)
        .field("findNearRoad", &heliPathArray::findNearRoad)
        .field("target", &heliPathArray::target)
        .field("bullet", &heliPathArray::bullet)
        .field("firePoint", &heliPathArray::firePoint)
        .field("shootDelay", &heliPathArray::shootDelay)
        .field("allowShoot", &heliPathArray::allowShoot)
        .field("errorPosition", &heliPathArray::errorPosition)
        .field("currentIndex", &heliPathArray::currentIndex)
        .field("moveSpeed", &heliPathArray::moveSpeed)
        .field("rotateSpeed", &heliPathArray::rotateSpeed)
        .field("stopDistance", &heliPathArray::stopDistance)
        .field("rb", &heliPathArray::rb)
        .op("HeliShoot", &heliPathArray::HeliShoot);
}

}  // namespace vehicles
