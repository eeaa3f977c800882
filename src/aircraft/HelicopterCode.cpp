/*
 * Keeps its object facing the player's vehicle and spawns bullets pushed roughly along its forward
 * axis. Start_fire opens fire and clears the shot count; after that on_frame either calls Shoot on
 * each frame (continuous mode) or just times out the single shot that Start_fire made. Shoot holds
 * the rate and the shot limit itself, so it can be called more often than bullets should leave.
 */
#include "aircraft/HelicopterCode.h"

#include <limits>

#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace aircraft {

void HelicopterCode::on_start() { player_ = engine::Ref<engine::SceneObject>(world().find("ShooterTankPowerFire")); }

void HelicopterCode::on_frame() {
    // The aim follows the vehicle even while not shooting. It is drawn anew each frame, within 1
    // unit of a point 3 units above the vehicle's position.
    if (const engine::SceneObject* p = player_.get())
        transform().look_at(p->transform().position() + world().random().inside_unit_sphere() + engine::Vec3(0, 3, 0));
    if (!Shooting) return;
    if (continueous_fire) Shoot();
    ti += world().time().delta();
    if (ti >= fireRate) {
        ti = 0;
        // In single-shot mode the flag drops by itself after about fireRate seconds, which is why
        // Stop_fire acts only in continuous mode.
        if (!continueous_fire) Shooting = false;
    }
}

void HelicopterCode::Shoot() {
    const double now = world().time().time();
    // The gap is tested from a time that already lies fireRate ahead: a shot every 2 x fireRate.
    if (!(now > static_cast<double>(nextFireTime) + fireRate)) return;
    // The count goes up on tries past the limit too, so it stops at the type's maximum instead of
    // overflowing. With a limit of 3, tries at counts 0, 1 and 2 fire and later ones return until
    // Start_fire clears it.
    const int64_t before = bullet_count;
    if (bullet_count < std::numeric_limits<int64_t>::max()) ++bullet_count;
    if (before >= number_of_bullet_to_fire) return;
    nextFireTime = static_cast<float>(now);
    engine::Random& rnd = world().random();
    for (int i = 0; i < NumBullet; ++i) {
        const engine::Vec3 off(rnd.range(-noise, noise), rnd.range(-noise, noise), rnd.range(-noise, noise));
        // With noise 10 each axis shifts by at most 10 / 200 = 0.05 against a forward length of 1,
        // or about 3 degrees to a side.
        const engine::Vec3 dir = transform().transform_direction(engine::Vec3(0, 0, 1) + off / 200.0f);
        const engine::Ref<engine::SceneObject> copy =
            world().instantiate(missile, transform().position(), transform().rotation());
        if (engine::SceneObject* c = copy.get())
            if (auto* body = c->get_component<engine::Rigidbody>()) body->add_force(dir * static_cast<float>(ForceShoot));
    }
    nextFireTime = static_cast<float>(now) + fireRate;
}

void HelicopterCode::Start_fire() {
    Shooting = true;
    bullet_count = 0;
    if (!continueous_fire) Shoot();
}

void HelicopterCode::Stop_fire() {
    if (continueous_fire) Shooting = false;
}

void HelicopterCode::describe(engine::Describe<HelicopterCode>& d) {
    d.field("missile", &HelicopterCode::missile)
        .field("noise", &HelicopterCode::noise)
        .field("fireRate", &HelicopterCode::fireRate)
        .field("nextFireTime", &HelicopterCode::nextFireTime)
        .field("ForceShoot", &HelicopterCode::ForceShoot)
        .field("NumBullet", &HelicopterCode::NumBullet)
        .field("ti", &HelicopterCode::ti)
        .field("continueous_fire", &HelicopterCode::continueous_fire)
        .field("number_of_bullet_to_fire", &HelicopterCode::number_of_bullet_to_fire)
        .field("bullet_count", &HelicopterCode::bullet_count)
        .field("Shooting", &HelicopterCode::Shooting)
        .op("Shoot", &HelicopterCode::Shoot)
        .op("Start_fire", &HelicopterCode::Start_fire)
        .op("Stop_fire", &HelicopterCode::Stop_fire);
}

}  // namespace aircraft
