/*
 * Turns the held controls into shots. Each frame reads the controls, eases the camera's view, then
 * starts a reload or fires; a shot spends a round, picks a direction inside the spread and passes
 * it to fire_bullet, which takes its shooter as an argument and so serves other guns too. A reload
 * waits in a routine across frames, and the reloading flag holds back shots and further reloads
 * until the rounds have moved over from the reserve.
 */
#include "platform/fps_kit/PlayerWeapon.h"

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/random.h"
#include "engine/render/scene/camera.h"
#include "engine/world.h"
#include "platform/fps_kit/KitBullet.h"
#include "platform/fps_kit/KitInput.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace platform {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
// Bullets leave this far along the view, clear of the player's own capsule.
constexpr float kMuzzleDistance = 0.7f;

}  // namespace

// Expects a unit-length dir, since the velocity is dir times speed. The copy's parts are optional:
// without a Rigidbody it is placed but gets no velocity, without a KitBullet it carries no damage
// or shooter. A failed copy comes back as an empty reference.
engine::Ref<engine::SceneObject> fire_bullet(engine::World& world, const engine::Ref<engine::SceneObject>& tpl,
                                             engine::Vec3 from, engine::Vec3 dir, float speed, float damage,
                                             engine::SceneObject* shooter) {
    engine::Ref<engine::SceneObject> copy = world.instantiate(tpl);
    engine::SceneObject* b = copy.get();
    if (!b) return copy;
    b->transform().set_position_and_rotation(from, engine::look(dir));
    if (auto* body = b->get_component<engine::Rigidbody>()) body->set_velocity(dir * speed);
    if (auto* kit = b->get_component<KitBullet>()) {
        kit->damage = damage;
        if (shooter) {
            kit->shooterLayer = shooter->layer();
            kit->shooterPosition = shooter->transform().position();
            kit->shooter = shooter->ref();
        }
    }
    return copy;
}

void PlayerWeapon::on_create() { hit_points_ = object().get_component_in_parent<PlayerHitPoints>(); }

void PlayerWeapon::on_frame() {
    const float dt = world().time().delta();
    // A frame without time passing changes nothing, not even zoomed.
    if (!(dt > 0)) return;
    const PlayerHitPoints* hp = hit_points_.get();
    // Death counts as having no controls: zoomed drops to false and aim() still runs, so the view
    // eases back to normal. A gun without PlayerHitPoints above it works as if its holder were
    // alive.
    const KitInput* in = hp && hp->dead() ? nullptr : kit_input(world());
    zoomed = in && in->zoomHold;
    aim(dt);
    if (!in) return;
    // Reload comes before the trigger, so a reload begun this frame already blocks the shot below.
    if (in->reloadPress) Reload();
    // fire_once() stands last because it spends a round; the timer moves only after a real shot.
    // It restarts from the current time, so late frames are not made up: with 0.03 s frames and a
    // rate of 0.1 s, shots come 0.12 s apart.
    if (in->fireHold && !reloading && world().time().time() >= nextFireTime && fire_once())
        nextFireTime = world().time().time() + fireRate;
}

void PlayerWeapon::aim(float dt) {
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    const float want = zoomed ? zoomFov : normalFov;
    // Covers a share of the remaining gap. At speed 8 and a 0.025 s frame that is 0.2, so 60
    // degrees goes to 55 and then 51 on the way to 35. The clamp stops a long frame from
    // overshooting.
    cam->field_of_view += (want - cam->field_of_view) * engine::clamp01(zoomSpeed * dt);
}

bool PlayerWeapon::fire_once() {
    if (bulletsLeft <= 0 || reloading) return false;
    engine::Camera* cam = engine::Camera::main(world());
    const engine::Transform& view = cam ? cam->transform() : transform();
    --bulletsLeft;
    // A random point of the spread's disc, one unit ahead.
    const float cone = std::tan((zoomed ? zoomSpread : spread) * kDegToRad);
    // The disc's radius is the tangent of the spread: 1.5 degrees gives about 0.026, so a point on
    // the rim tilts the shot by the full 1.5 degrees.
    const engine::Vec2 off = world().random().inside_unit_circle() * cone;
    const engine::Vec3 dir = engine::normalise(view.forward() + view.right() * off.x + view.up() * off.y);
    fire_bullet(world(), bulletPrefab, view.position() + view.forward() * kMuzzleDistance, dir, bulletSpeed, damage,
                &object());
    if (!fireSound.empty()) engine::audio(world()).play_clip_at_point(fireSound.resolve(world()), view.position(), 0.4f);
    kick(view);
    return true;
}

// The rig above the camera kicks: its clip starts again with every shot.
void PlayerWeapon::kick(const engine::Transform& view) {
    engine::SceneObject* rig = view.parent();
    auto* anim = rig && !kickClip.empty() ? rig->get_component<engine::Animation>() : nullptr;
    if (!anim) return;
    anim->rewind(kickClip);
    anim->play(kickClip);
}

void PlayerWeapon::Reload() {
    if (reloading || bulletsLeft >= bulletsPerClip || ammo <= 0) return;
    reloading = true;
    start_routine(reload());
}

engine::Routine PlayerWeapon::reload() {
    if (!reloadSound.empty())
        engine::audio(world()).play_clip_at_point(reloadSound.resolve(world()), transform().position(), 0.5f);
    co_await engine::wait_seconds(reloadTime);
    // Counted after the wait, from the figures as they are then. With 12 rounds left and 300 in
    // reserve it moves 18, leaving 30 and 282; with 5 in reserve it moves 5, leaving 17 and 0.
    const int taken = std::min(bulletsPerClip - bulletsLeft, ammo);
    bulletsLeft += taken;
    ammo -= taken;
    reloading = false;
}

void PlayerWeapon::describe(engine::Describe<PlayerWeapon>& d) {
    d.field("bulletPrefab", &PlayerWeapon::bulletPrefab)
        .field("fireRate", &PlayerWeapon::fireRate)
        .field("bulletsPerClip", &PlayerWeapon::bulletsPerClip)
        .field("bulletsLeft", &PlayerWeapon::bulletsLeft)
        .field("ammo", &PlayerWeapon::ammo)
        .field("reloadTime", &PlayerWeapon::reloadTime)
        .field("spread", &PlayerWeapon::spread)
        .field("zoomSpread", &PlayerWeapon::zoomSpread)
        .field("bulletSpeed", &PlayerWeapon::bulletSpeed)
        .field("damage", &PlayerWeapon::damage)
        .field("normalFov", &PlayerWeapon::normalFov)
        .field("zoomFov", &PlayerWeapon::zoomFov)
        .field("zoomSpeed", &PlayerWeapon::zoomSpeed)
        .field("kickClip", &PlayerWeapon::kickClip)
        .field("fireSound", &PlayerWeapon::fireSound)
        .field("reloadSound", &PlayerWeapon::reloadSound)
        .field("zoomed", &PlayerWeapon::zoomed)
        .field("reloading", &PlayerWeapon::reloading)
        .field("nextFireTime", &PlayerWeapon::nextFireTime)
        .op("Reload", &PlayerWeapon::Reload);
}

}  // namespace platform
