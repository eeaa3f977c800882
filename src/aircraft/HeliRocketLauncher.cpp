/*
 * Runs a turret through a small state machine: turn to aim, fire until the volley is spent, then
 * turn back. Start_fire enters the first state and on_frame makes the later changes, calling Shoot
 * on each frame of the firing state and leaving Shoot to keep its own rate. Shoot in turn calls
 * launch_one for each rocket. The aiming turn and the rockets have different targets, so the
 * turret's heading does not steer the shots.
 */
#include "aircraft/HeliRocketLauncher.h"

#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace aircraft {

void HeliRocketLauncher::on_start() {
    nextFireTime = 0;
    // The first child of that name wins. Its local rotation is saved here, before any turning, as
    // the pose to return to.
    for (engine::SceneObject* child : transform().children())
        if (child->name() == "Borjak") {
            borjak = child->ref();
            borjakRotation = child->transform().local_rotation();
            break;
        }
    sangar = engine::Ref<engine::SceneObject>(world().find("MySangar"));
}

// Called again during a volley, this restarts the aiming turn, and the rounds still left are kept.
void HeliRocketLauncher::Start_fire() {
    borjak_status = BORJAK_START_ROTATION;
    timeRotationStart = static_cast<float>(world().time().time());
}

// Without "Borjak" nothing turns and the rockets leave from the helicopter itself.
engine::Transform& HeliRocketLauncher::turret() const {
    engine::SceneObject* b = borjak.get();
    return b ? b->transform() : transform();
}

void HeliRocketLauncher::on_frame() {
    // turret() falls back to the helicopter's own transform, so without this test the turning
    // steps would rotate the whole helicopter.
    const bool has_turret = static_cast<bool>(borjak);
    const float now = static_cast<float>(world().time().time());
    // A share of the remaining angle, not a fixed step: at 0.02 seconds a frame it is 0.2, so the
    // turn starts fast and eases out.
    const float blend = kTurnRate * world().time().delta();
    switch (borjak_status) {
    case BORJAK_START_ROTATION:
        if (has_turret) turn_to_aim(turret());
        if (now - timeRotationStart > kAimSeconds) borjak_status = BORJAK_READY_TO_FIRE;
        break;
    case BORJAK_READY_TO_FIRE:
        // Tested as zero or less because Shoot takes a round without checking the number left, and
        // it can also be called directly as an op.
        if (RagbarNumber <= 0) {
            borjak_status = BORJAK_FINISH_ROTATION;
            timeRotationStart = now;
        } else {
            Shoot();
        }
        break;
    case BORJAK_FINISH_ROTATION:
        // The blend is in local space, so the turret settles back relative to the helicopter even
        // while the helicopter itself turns. This state lasts until the next Start_fire.
        if (has_turret) turret().set_local_rotation(engine::slerp(turret().local_rotation(), borjakRotation, blend));
        break;
    default:
        break;
    }
}

// The turret turns toward the sangar the player stands in; the rockets go at the vehicle.
void HeliRocketLauncher::turn_to_aim(engine::Transform& turret) {
    const engine::SceneObject* s = sangar.get();
    if (!s) return;  // nothing to turn toward; the clock still runs
    // dir points from the sangar to the turret, hence the minus sign when it is used as a heading.
    dir = turret.position() - s->transform().position();
    turret.set_rotation(engine::slerp(turret.rotation(), engine::look(-dir), kTurnRate * world().time().delta()));
}

void HeliRocketLauncher::Shoot() {
    const double now = world().time().time();
    // nextFireTime already lies one fireRate after the last shot, and another is added here: after
    // a shot at 10.00 with fireRate 0.04 it holds 10.04, and the next shot must come later than
    // 10.08.
    if (!(now > static_cast<double>(nextFireTime) + fireRate)) return;
    // One round is taken per shot, not per rocket, so with NumBullet 3 a single round sends three.
    // The round and the sound are spent even when no player is found.
    --RagbarNumber;
    nextFireTime = static_cast<float>(now);
    engine::play_one_of_at_point(world(), SoundGun, transform().position(), 0.2f);
    const engine::SceneObject* player = world().find("ShooterTankPowerFire");
    for (int i = 0; i < NumBullet; ++i) launch_one(turret(), player);
    nextFireTime += fireRate;
}

void HeliRocketLauncher::launch_one(const engine::Transform& turret, const engine::SceneObject* player) {
    if (!player) return;  // nothing to fire at
    engine::Random& rnd = world().random();
    const engine::Vec3 target = player->transform().position();
    const float rise = static_cast<float>(rnd.range(0, 5));
    const engine::Vec3 aim =
        engine::normalise(target - turret.position() + rnd.inside_unit_sphere() * kScatter + engine::Vec3(0, rise, 0));
    // An index past the templates fires nothing.
    const bool known = MohematIndex >= 0 && static_cast<size_t>(MohematIndex) < missileBullet.size();
    if (!known) return;
    const engine::Ref<engine::SceneObject> copy = world().instantiate(
        missileBullet[static_cast<size_t>(MohematIndex)], turret.position() + aim * kLaunchAhead, transform().rotation());
    engine::SceneObject* c = copy.get();
    if (!c) return;
    // The nose is set on the vehicle itself, replacing the spawn rotation, while the push below
    // follows the scattered aim.
    c->transform().look_at(target);
    if (auto* body = c->get_component<engine::Rigidbody>()) body->add_force(aim * static_cast<float>(ForceShoot));
}

void HeliRocketLauncher::describe(engine::Describe<HeliRocketLauncher>& d) {
    d.field("missileBullet", &HeliRocketLauncher::missileBullet)
        .field("MohematIndex", &HeliRocketLauncher::MohematIndex)
        .field("noise", &HeliRocketLauncher::noise)
        .field("fireRate", &HeliRocketLauncher::fireRate)
        .field("nextFireTime", &HeliRocketLauncher::nextFireTime)
        .field("SoundGun", &HeliRocketLauncher::SoundGun)
        .field("ForceShoot", &HeliRocketLauncher::ForceShoot)
        .field("NumBullet", &HeliRocketLauncher::NumBullet)
        .field("RagbarNumber", &HeliRocketLauncher::RagbarNumber)
        .field("do_fire_effect", &HeliRocketLauncher::do_fire_effect)
        .field("sangar", &HeliRocketLauncher::sangar)
        .field("borjak", &HeliRocketLauncher::borjak)
        .field("borjakRotation", &HeliRocketLauncher::borjakRotation)
        .field("dir", &HeliRocketLauncher::dir)
        .field("borjak_status", &HeliRocketLauncher::borjak_status)
        .field("timeRotationStart", &HeliRocketLauncher::timeRotationStart)
        .op("Start_fire", &HeliRocketLauncher::Start_fire)
        .op("Shoot", &HeliRocketLauncher::Shoot);
}

}  // namespace aircraft
