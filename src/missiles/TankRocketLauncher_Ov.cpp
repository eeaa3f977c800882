/*
 * Fires volleys of projectiles under a rate limit and a per-burst count, and reads and writes
 * 64-bit counts through doubles. Start_fire resets the count and fires at once in single mode; in
 * continuous mode on_frame keeps calling Shoot until the count runs out or Stop_fire ends the
 * burst. Either ending sets finish on the weapon selector. Shoot decides whether a volley is due,
 * and launch_one spawns each projectile in it.
 */
#include "missiles/TankRocketLauncher_Ov.h"

#include <cmath>
#include <limits>

#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "missiles/ChangeWeapon.h"

namespace engine {

void FieldTraits<int64_t>::read(int64_t& out, const Json& j, LoadContext& ctx) {
    double v = 0;
    FieldTraits<double>::read(v, j, ctx);
    // 2^63 is exact as a double; anything at or past it would not convert.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN fails the negated equality, while infinities pass it and fail the range tests. The lower
    // bound itself is accepted because int64_t can hold -2^63.
    if (!(std::trunc(v) == v) || v >= kLimit || v < -kLimit) load_fail(ctx, "expected a whole number within 64 bits");
    out = static_cast<int64_t>(v);
}

void FieldTraits<int64_t>::write(const int64_t& v, Json& out) { FieldTraits<double>::write(static_cast<double>(v), out); }

}  // namespace engine

namespace missiles {

void TankRocketLauncher_Ov::on_create() {
    nextFireTime = 0;
    bullet_count = 0;
}

void TankRocketLauncher_Ov::Start_fire() {
    Shooting = true;
    bullet_count = 0;
    if (!continueous_fire) Shoot();
}

void TankRocketLauncher_Ov::Stop_fire() {
    // A stop that arrives after the burst has ended returns here, so finish is not set a second
    // time.
    if (!continueous_fire || !Shooting) return;
    Shooting = false;
    burst_over();  // a burst cut short frees the gun button as one that ran out does
}

void TankRocketLauncher_Ov::on_frame() {
    if (Shooting && continueous_fire) Shoot();
}

void TankRocketLauncher_Ov::burst_over() {
    if (engine::SceneObject* h = world().find("ChangeWeaponHandler"))
        if (auto* selector = h->get_component<ChangeWeapon>()) selector->finish = true;
}

void TankRocketLauncher_Ov::Shoot() {
    const double now = world().time().time();
    if (!(now > static_cast<double>(nextFireTime) + fireRate)) return;
    const int64_t before = bullet_count;
    if (bullet_count < std::numeric_limits<int64_t>::max()) ++bullet_count;
    // With a limit of 10, calls that see 0 to 9 fire and the eleventh ends the burst without
    // firing. That call must pass the rate test too, so the burst ends one interval after its last
    // volley.
    if (before >= number_of_bullet_to_fire) {
        Shooting = false;
        burst_over();
        return;
    }
    nextFireTime = static_cast<float>(now);
    engine::SceneObject* tpl = missile.get();
    offset = engine::Vec3(tpl && tpl->compare_tag("Bullet") ? 1.0f : 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < NumBullet; ++i) launch_one();
    // The test at the top adds fireRate again, so volleys lie more than two intervals apart: at
    // 0.04, a volley at 1.00 stores 1.04 and the next needs a time past 1.08.
    nextFireTime += fireRate;
}

void TankRocketLauncher_Ov::launch_one() {
    engine::Random& rnd = world().random();
    const float r1 = rnd.range(-noise, noise), r2 = rnd.range(-noise, noise), r3 = rnd.range(-noise, noise);
    // A noise of 2 moves each component of the forward vector by at most 0.01, roughly half a
    // degree sideways.
    const engine::Vec3 dir = transform().transform_direction(engine::Vec3(0, 0, 1) + engine::Vec3(r1, r2, r3) / 200.0f);
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(missile, transform().position() + offset, transform().rotation());
    if (engine::SceneObject* c = copy.get()) {
        if (auto* body = c->get_component<engine::Rigidbody>()) {
            const float force = static_cast<float>(ForceShoot);
            if (missile->compare_tag("Bullet")) body->set_velocity(dir * force);
            // Scaling by mass cancels it from the acceleration, so heavy and light projectiles get
            // the same push.
            body->add_force(dir * force * body->mass);
        }
    }
    // For a "Bullet" template, three projectiles spawn at x offsets +1, -1 and +1; for others the
    // offset stays zero.
    offset = -offset;
}

void TankRocketLauncher_Ov::describe(engine::Describe<TankRocketLauncher_Ov>& d) {
    d.field("missile", &TankRocketLauncher_Ov::missile)
        .field("noise", &TankRocketLauncher_Ov::noise)
        .field("fireRate", &TankRocketLauncher_Ov::fireRate)
        .field("nextFireTime", &TankRocketLauncher_Ov::nextFireTime)
        .field("ForceShoot", &TankRocketLauncher_Ov::ForceShoot)
        .field("NumBullet", &TankRocketLauncher_Ov::NumBullet)
        .field("continueous_fire", &TankRocketLauncher_Ov::continueous_fire)
        .field("number_of_bullet_to_fire", &TankRocketLauncher_Ov::number_of_bullet_to_fire)
        .field("bullet_count", &TankRocketLauncher_Ov::bullet_count)
        .field("offset", &TankRocketLauncher_Ov::offset)
        .field("Shooting", &TankRocketLauncher_Ov::Shooting)
        .op("Start_fire", &TankRocketLauncher_Ov::Start_fire)
        .op("Stop_fire", &TankRocketLauncher_Ov::Stop_fire);
}

}  // namespace missiles
