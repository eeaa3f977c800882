/*
 * Fires bursts of bullets at a target object for as long as its reference resolves. on_frame runs
 * the clock, counting shots until the burst is spent and then counting rest time, and fire_one
 * spawns each bullet with fresh scatter. With no target the frame ends early, so the counters and
 * timers hold their values until there is one again.
 */
#include "aircraft/HeliDefence.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace aircraft {

// Starting from the game clock instead of 0 lets the first shot go without a wait: started at 12
// seconds with FireRate 0.1, t is already past the gap.
void HeliDefence::on_start() { t = static_cast<float>(world().time().time()); }

void HeliDefence::on_frame() {
    const engine::SceneObject* missile = TargetMissile.get();
    if (!missile) return;
    t += world().time().delta();
    // With NumberOfBullet 10, shots leave at counts 0 to 10, and the count of 11 starts the rest.
    if (bulletctr > NumberOfBullet) {
        trest += world().time().delta();
        if (trest >= RestTime) {
            trest = 0;
            bulletctr = 0;
            t = 0;
        }
    } else if (t >= FireRate) {
        ++bulletctr;
        t = 0;
        fire_one(*missile);
    }
}

void HeliDefence::fire_one(const engine::SceneObject& missile) {
    const engine::SceneObject* muzzle = TirBarPosition.get();
    const engine::Transform& from = muzzle ? muzzle->transform() : transform();
    engine::Random& rnd = world().random();
    // The scatter is in units at the target, not an angle, so the same inaccuracy spreads bullets
    // wider as the missile gets closer.
    dir = missile.transform().position() - from.position() +
          engine::Vec3(rnd.range(-inaccuracy, inaccuracy), rnd.range(-inaccuracy, inaccuracy),
                       rnd.range(-inaccuracy, inaccuracy));
    const engine::Vec3 aim = engine::normalise(dir);
    const engine::Ref<engine::SceneObject> copy =
        world().instantiate(Bullet, from.position() + aim * kMuzzleClearance, from.rotation());
    engine::SceneObject* c = copy.get();
    if (!c) return;
    if (auto* body = c->get_component<engine::Rigidbody>()) body->set_velocity(aim * static_cast<float>(BulletSpeed));
    world().remove(*c, kBulletLifetime);
}

void HeliDefence::describe(engine::Describe<HeliDefence>& d) {
    d.field("TargetMissile", &HeliDefence::TargetMissile)
        .field("Bullet", &HeliDefence::Bullet)
        .field("TirBarPosition", &HeliDefence::TirBarPosition)
        .field("BulletSpeed", &HeliDefence::BulletSpeed)
        .field("inaccuracy", &HeliDefence::inaccuracy)
        .field("FireRate", &HeliDefence::FireRate)
        .field("RestTime", &HeliDefence::RestTime)
        .field("NumberOfBullet", &HeliDefence::NumberOfBullet)
        .field("dir", &HeliDefence::dir)
        .field("bulletctr", &HeliDefence::bulletctr)
        .field("t", &HeliDefence::t)
        .field("trest", &HeliDefence::trest);
}

}  // namespace aircraft
