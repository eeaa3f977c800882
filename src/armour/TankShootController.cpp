/*
 * Runs the gun as a routine spread over many frames. shoot starts fire_sequence, which turns the
 * turret, then the barrel, fires, holds, and lays the parts back in the opposite order. isFiring
 * stays set throughout and blocks further commands. The two step functions report through Step
 * whether to wait for another frame, go on or give up the shot. The return turns end at the rest
 * rotations that on_create stored.
 */
#include "armour/TankShootController.h"

#include <cmath>

#include "armour/rotation_steps.h"
#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/particle_system.h"
#include "engine/world.h"

namespace armour {
namespace {

// Lost means that an object needed for the turn no longer exists; it ends the aiming without a
// shot.
enum class Step { Turning, There, Lost };

}  // namespace

void TankShootController::on_create() {
    target = engine::Ref<engine::SceneObject>(world().find("Camera"));
    // The rest rotations must be read here, before a sequence has moved the parts, or the gun
    // would return to the wrong pose.
    if (engine::SceneObject* t = turret.get()) turretDefaultRot = t->transform().local_rotation();
    if (engine::SceneObject* b = barrel.get()) barrelDefaultRot = b->transform().local_rotation();
    if (!Sound.empty()) engine::audio(world()).play_clip_at_point(Sound.name(), transform().position(), volume);
}

void TankShootController::shoot() {
    if (isFiring || !turret || !barrel || !target) return;
    isFiring = true;  // at once: a second command in the same frame is dropped too
    start_routine(fire_sequence());
}

// Turret: the aim faces the target across the ground, world up as up.
static Step turret_step(engine::SceneObject* turret, engine::SceneObject* target, float max_degrees) {
    if (!turret || !target) return Step::Lost;
    engine::Transform& t = turret->transform();
    engine::Vec3 to = target->transform().position() - t.position();
    // Dropping the height difference keeps the turret level; the barrel alone deals with
    // elevation.
    to.y = 0;
    const engine::Quat aim = engine::look(to, engine::Vec3(0, 1, 0));
    if (angle_between(t.rotation(), aim) <= TankShootController::kOnTarget) return Step::There;
    t.set_rotation(turn_toward(t.rotation(), aim, max_degrees));
    return Step::Turning;
}

// Barrel: pitched about its local x onto the target as the turret sees it.
static Step barrel_step(engine::SceneObject* turret, engine::SceneObject* barrel, engine::SceneObject* target,
                        float max_degrees) {
    if (!turret || !barrel || !target) return Step::Lost;
    const engine::Vec3 p = turret->transform().inverse_transform_point(target->transform().position());
    // The pitch is negative for a target above: one 10 up and 10 ahead gives atan2 45 degrees and
    // so a pitch of -45. p.x is left out, because the turret has already taken up the sideways
    // angle.
    const engine::Quat aim = engine::euler(-std::atan2(p.y, p.z) * engine::kRad2Deg, 0, 0);
    engine::Transform& b = barrel->transform();
    b.set_local_rotation(turn_toward(b.local_rotation(), aim, max_degrees));
    return angle_between(b.local_rotation(), aim) <= TankShootController::kOnTarget ? Step::There : Step::Turning;
}

// Tests before it turns, so the part may rest up to kOnTarget short of the exact rotation. At 60
// degrees per second and a frame of 0.02 s one call turns it by at most 1.2 degrees.
bool TankShootController::back_to_rest(engine::SceneObject& part, engine::Quat rest, float speed, float dt) {
    engine::Transform& t = part.transform();
    if (angle_between(t.local_rotation(), rest) <= kOnTarget) return true;
    t.set_local_rotation(turn_toward(t.local_rotation(), rest, speed * dt));
    return false;
}

engine::Routine TankShootController::fire_sequence() {
    const auto dt = [this] { return world().time().delta(); };
    // The objects are fetched from their references again on each pass, since any of them may be
    // destroyed while the routine is suspended.
    Step s;
    while ((s = turret_step(turret.get(), target.get(), rotationSpeed * dt())) == Step::Turning) co_await engine::next_frame();
    if (s == Step::There)
        while ((s = barrel_step(turret.get(), barrel.get(), target.get(), barrelSpeed * dt())) == Step::Turning)
            co_await engine::next_frame();
    if (s == Step::There) {
        fire();
        co_await engine::wait_seconds(kHold);
    }
    // The player's camera gone mid-sequence: no shot, the gun goes back to rest.
    while (barrel && !back_to_rest(*barrel, barrelDefaultRot, barrelSpeed, dt())) co_await engine::next_frame();
    while (turret && !back_to_rest(*turret, turretDefaultRot, rotationSpeed, dt())) co_await engine::next_frame();
    // Cleared only after both parts are back, so a new command cannot start from a half-returned
    // gun.
    isFiring = false;
}

void TankShootController::fire() {
    engine::SceneObject* muzzle = FirePosition.get();
    engine::SceneObject* aimed_at = target.get();
    if (!muzzle || !aimed_at) return;
    if (auto* flash = muzzle->get_component<engine::ParticleSystem>()) {
        flash->stop();
        flash->play();
    }
    const engine::Transform& m = muzzle->transform();
    engine::Ref<engine::SceneObject> copy = world().instantiate(rocket, m.position(), m.rotation());
    // Drawn before the shell is checked, so the random sequence advances by the same amount
    // whether or not the shell can be launched.
    const engine::Vec3 r = world().random().inside_unit_sphere();
    engine::SceneObject* shell = copy.get();
    if (!shell) return;
    auto* body = shell->get_component<engine::Rigidbody>();
    if (!body) return;  // made, but neither aimed nor launched
    // The random vector is scaled by PositionError: (0, 0.5, 0) with 50 moves the aim point 25
    // units up.
    const engine::Vec3 aim = aimed_at->transform().position() + r * static_cast<float>(PositionError);
    shell->transform().set_rotation(engine::look(aim - shell->transform().position()));
    // Uses the rotation set just above, so the shell flies the way it points; swapping the two
    // lines would launch it along the muzzle's direction.
    body->set_velocity(engine::forward(shell->transform().rotation()) * RocketSpeed);
}

void TankShootController::describe(engine::Describe<TankShootController>& d) {
    d.field("turret", &TankShootController::turret)
        .field("barrel", &TankShootController::barrel)
        .field("FirePosition", &TankShootController::FirePosition)
        .field("target", &TankShootController::target)
        .field("rotationSpeed", &TankShootController::rotationSpeed)
        .field("barrelSpeed", &TankShootController::barrelSpeed)
        .field("fireInterval", &TankShootController::fireInterval)
        .field("PositionError", &TankShootController::PositionError)
        .field("RocketSpeed", &TankShootController::RocketSpeed)
        .field("turretDefaultRot", &TankShootController::turretDefaultRot)
        .field("barrelDefaultRot", &TankShootController::barrelDefaultRot)
        .field("isFiring", &TankShootController::isFiring)
        .field("rocket", &TankShootController::rocket)
        .field("Sound", &TankShootController::Sound)
        .field("volume", &TankShootController::volume)
        .op("shoot", &TankShootController::shoot);
}

}  // namespace armour
