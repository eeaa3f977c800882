/*
 * Runs the launcher's salvo as a small state machine stepped by on_frame. An order fills the salvo
 * fields and Start_fire begins the swing; when its time is up, start_rotation fixes one firing
 * direction, and Shoot then spends the shots at the fire rate. Once they are spent,
 * finish_rotation brings the rack back and frees the launcher. The carrier is stopped from the
 * first frame of the swing until the swing back begins. Game clock times held in fields mark when
 * each phase began.
 */
#include "armour/EnemyRocketLauncher.h"

#include "armour/ToopPosition.h"
#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/MoveToWaypoint.h"

namespace armour {

namespace {
constexpr float kShotVolume = 0.2f;
constexpr float kSwingRate = 5;  // of the remaining turn toward the player, per second
}  // namespace

void EnemyRocketLauncher::on_create() {
    target = sangar = engine::Ref<engine::SceneObject>(world().find("ShooterTankPowerFire"));
    nextFireTime = 0;
    for (engine::SceneObject* child : transform().children())
        if (child->name() == "Borjak") {
            borjak = child->ref();
            // Kept as a local rotation, so the swing back ends at rest relative to the carrier
            // whichever way that has turned meanwhile.
            borjakRotation = child->transform().local_rotation();
            break;
        }
}

engine::SceneObject* EnemyRocketLauncher::round(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= missileBullet.size()) return nullptr;
    return missileBullet[static_cast<size_t>(index)].get();
}

const EnemyRocketLauncher::Order* EnemyRocketLauncher::order_for(int index) const {
    const engine::SceneObject* r = round(index);
    if (!r) return nullptr;
    if (r->compare_tag("Bullet")) return &kBulletOrder;
    if (r->compare_tag("EnemyMissile")) return &kMissileOrder;
    return nullptr;
}

// The current state is not looked at: a call in the middle of a salvo starts the swing again.
void EnemyRocketLauncher::Start_fire() {
    if (!target || !round(MohematIndex)) return;
    borjak_status = BORJAK_START_ROTATION;
    timeRotationStart = static_cast<float>(world().time().time());
}

// The round is checked before any field is written, so a refusal leaves a running salvo untouched.
// True says that the settings were taken, not that a swing began: without a target Start_fire
// changes nothing.
bool EnemyRocketLauncher::command(int index, const Order& order) {
    if (!round(index)) return false;
    MohematIndex = index;
    fireRate = order.fireRate;
    ForceShoot = order.ForceShoot;
    NumBullet = order.NumBullet;
    RagbarNumber = order.RagbarNumber;
    Start_fire();
    return true;
}

void EnemyRocketLauncher::allow_move(bool allowed) {
    if (auto* m = get_component<vehicles::MoveToWaypoint>()) m->Allow_Move = allowed;
}

// The ToopPosition point when there is one, otherwise the launcher's own position.
engine::Vec3 EnemyRocketLauncher::muzzle() const {
    if (const auto* toop = get_component<ToopPosition>())
        if (const engine::SceneObject* point = toop->toop.get()) return point->transform().position();
    return transform().position();
}

void EnemyRocketLauncher::on_frame() {
    const float now = static_cast<float>(world().time().time());
    const float dt = world().time().delta();
    switch (borjak_status) {
        case BORJAK_START_ROTATION: start_rotation(now, dt); break;
        case BORJAK_READY_TO_FIRE:
            // With its round or the player gone the salvo ends as a spent one does.
            if (RagbarNumber <= 0 || !target || !round(MohematIndex)) {
                borjak_status = BORJAK_FINISH_ROTATION;
                // ttt is what finish_rotation measures from, so each way into that state has to
                // set it.
                timeRotationStart = ttt = now;
            } else {
                Shoot();
            }
            break;
        case BORJAK_FINISH_ROTATION: finish_rotation(now, dt); break;
        default: break;  // 0, idle and free wait for an order
    }
}

void EnemyRocketLauncher::start_rotation(float now, float dt) {
    allow_move(false);
    const engine::SceneObject* player = target.get();
    if (!player) {
        borjak_status = BORJAK_FINISH_ROTATION;
        timeRotationStart = ttt = now;
        return;
    }
    // Without a rack the launcher waits as long and fires from where it stands.
    engine::SceneObject* rack = borjak.get();
    const engine::Vec3 from = rack ? rack->transform().position() : transform().position();
    // Points from the player to the rack, hence the minus sign wherever it is used for aiming.
    dir = from - player->transform().position();
    if (rack) {
        engine::Transform& r = rack->transform();
        // Each frame closes a share of what is left: at 60 fps that is 1/12, so after the
        // one-second swing about 0.5% of the turn to a still player remains.
        r.set_rotation(engine::slerp(r.rotation(), engine::look(-dir), dt * kSwingRate));
    }
    if (now - timeRotationStart < kSwing) return;
    engine::Random& rnd = world().random();
    const engine::Vec3 scatter = rnd.inside_unit_sphere() * 10.0f;
    const int rise = rnd.range(0, 5);  // whole units up, never down
    // The scatter is added to the full distance before normalising, so it weighs less from afar:
    // 10 units sideways turn the shot by about 6 degrees at 100 units, but by about 27 at 20.
    direction = engine::normalise(-dir + scatter + engine::Vec3(0, static_cast<float>(rise), 0));
    borjak_status = BORJAK_READY_TO_FIRE;
}

void EnemyRocketLauncher::finish_rotation(float now, float dt) {
    engine::SceneObject* rack = borjak.get();
    if (rack) {
        engine::Transform& r = rack->transform();
        // Five times slower than the swing toward the player: at 60 fps about 13% of the turn is
        // left after two seconds, and the exact rest rotation set below closes it.
        r.set_local_rotation(engine::slerp(r.local_rotation(), borjakRotation, dt));
    }
    // The carrier may drive on at once, while the rack is still turning back.
    allow_move(true);
    if (!(now - ttt > kSwingBack)) return;
    if (rack) rack->transform().set_local_rotation(borjakRotation);
    borjak_status = FREE;
}

// Relies on on_frame having just checked the target and the round, as both are used here without a
// test.
void EnemyRocketLauncher::Shoot() {
    const double now = world().time().time();
    // nextFireTime already holds the last shot's time plus fireRate, and this adds another, so
    // shots are more than two fire rates apart: over 0.1 s for 0.05, over 2.2 s for 1.1.
    if (!(now > static_cast<double>(nextFireTime) + fireRate)) return;
    // Counts shots, not rounds: one is spent however many copies NumBullet asks for.
    --RagbarNumber;
    nextFireTime = static_cast<float>(now);
    engine::play_one_of_at_point(world(), SoundGun, transform().position(), kShotVolume);
    const engine::Vec3 from = muzzle() + direction * kMuzzleAhead;
    const engine::Vec3 player = target->transform().position();
    const engine::Ref<engine::SceneObject>& tpl = missileBullet[static_cast<size_t>(MohematIndex)];
    for (int i = 0; i < NumBullet; ++i) {
        engine::Ref<engine::SceneObject> copy = world().instantiate(tpl, from, transform().rotation());
        engine::SceneObject* shot = copy.get();
        if (!shot) continue;
        // The round faces the player itself, while the force below pushes it along the scattered
        // direction, so nose and path can differ. A round without a Rigidbody gets no push.
        shot->transform().set_rotation(engine::look(player - from));
        if (auto* body = shot->get_component<engine::Rigidbody>()) body->add_force(direction * static_cast<float>(ForceShoot));
    }
    nextFireTime += fireRate;
}

// Registers the public fields, and Start_fire as the one operation, under the members' own names.
void EnemyRocketLauncher::describe(engine::Describe<EnemyRocketLauncher>& d) {
    d.field("missileBullet", &EnemyRocketLauncher::missileBullet)
        .field("MohematIndex", &EnemyRocketLauncher::MohematIndex)
        .field("fireRate", &EnemyRocketLauncher::fireRate)
        .field("nextFireTime", &EnemyRocketLauncher::nextFireTime)
        .field("SoundGun", &EnemyRocketLauncher::SoundGun)
        .field("ForceShoot", &EnemyRocketLauncher::ForceShoot)
        .field("NumBullet", &EnemyRocketLauncher::NumBullet)
        .field("RagbarNumber", &EnemyRocketLauncher::RagbarNumber)
        .field("borjak", &EnemyRocketLauncher::borjak)
        .field("borjakRotation", &EnemyRocketLauncher::borjakRotation)
        .field("target", &EnemyRocketLauncher::target)
        .field("sangar", &EnemyRocketLauncher::sangar)
        .field("dir", &EnemyRocketLauncher::dir)
        .field("direction", &EnemyRocketLauncher::direction)
        .field("borjak_status", &EnemyRocketLauncher::borjak_status)
        .field("timeRotationStart", &EnemyRocketLauncher::timeRotationStart)
        .field("ttt", &EnemyRocketLauncher::ttt)
        .op("Start_fire", &EnemyRocketLauncher::Start_fire);
}

}  // namespace armour
