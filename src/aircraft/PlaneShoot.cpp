/*
 * Casts a ray each frame while canShoot holds and turns a terrain hit into a launched copy of
 * missile. on_frame stores the hit and calls Shoot, which makes its own checks, so the test key
 * and the described op pass the same guards. Shoot ends by starting cool_down, which lowers and
 * later raises the flag on_frame reads.
 */
#include "aircraft/PlaneShoot.h"

#include "aircraft/ground_below.h"
#include "engine/input/input.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace aircraft {

void PlaneShoot::on_frame() {
    engine::World& w = world();
    const engine::Input* in = w.service<engine::Input>();
    // T skips canShoot and the ray, but not the height and reference checks inside Shoot.
    if (w.dev_keys() && in && in->get_key_down("t")) Shoot();
    if (!canShoot) return;
    if (const auto p = terrain_hit(w, transform().position(), transform().forward(), checkDistance)) {
        hitpoint = *p;
        Shoot();
    }
}

void PlaneShoot::Shoot() {
    const engine::SceneObject* from = firePoint.get();
    // Returning here starts no cool-down, so a ready jet tries again next frame. A height of
    // exactly 50 is refused.
    if (!missile || !from || transform().position().y <= kMinHeight) return;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(missile, from->transform().position(), transform().rotation());
    engine::SceneObject* shot = copy.get();
    if (!shot) return;
    // The course comes from firePoint's forward, while the copy's rotation above is the jet's own.
    if (auto* rb = shot->get_component<engine::Rigidbody>()) rb->set_velocity(from->transform().forward() * kShotSpeed);
    // With or without a body: a copy never removed would pile up, and one a frame would
    // leave over the ground without the cool-down.
    world().remove(*shot, kShotLifetime);
    start_routine(cool_down());
}

engine::Routine PlaneShoot::cool_down() {
    canShoot = false;
    co_await engine::wait_seconds(kCooldown);
    canShoot = true;
}

void PlaneShoot::describe(engine::Describe<PlaneShoot>& d) {
    d.field("checkDistance", &PlaneShoot::checkDistance)
        .field("missile", &PlaneShoot::missile)
        .field("firePoint", &PlaneShoot::firePoint)
        .field("canShoot", &PlaneShoot::canShoot)
        .field("hitpoint", &PlaneShoot::hitpoint)
        .op("Shoot", &PlaneShoot::Shoot);
}

}  // namespace aircraft
