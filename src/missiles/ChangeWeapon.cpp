/*
 * Turns weapon buttons into launches. A gun, rocket or drone press reads the shown stock, gives up
 * if there is none, loads the one shared launcher with a template, force and rate, starts it and
 * spends a unit. These presses overwrite largely the same launcher fields, so each writes its
 * settings before calling Start_fire. The Scud press leaves that launcher alone and goes through a
 * pending link instead. `finish` holds back further gun presses during a burst, and the frame
 * callback reopens it.
 */
#include "missiles/ChangeWeapon.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"
#include "missiles/TankRocketLauncher_Ov.h"
#include "missiles/launcher_seams.h"
#include "missiles/launcher_stock.h"
#include "shared/counter_text.h"
#include "shared/pending_links.h"

namespace missiles {

// Returns the cached launcher while its reference still resolves, and otherwise searches by tag
// again. The result is null when no object has the tag or that object lacks the component, so
// callers must test it.
TankRocketLauncher_Ov* ChangeWeapon::launcher() {
    if (TankRocketLauncher_Ov* l = launcher_.get()) return l;
    engine::SceneObject* o = world().find_with_tag("MohematTag");
    launcher_ = o ? o->get_component<TankRocketLauncher_Ov>() : nullptr;
    return launcher_.get();
}

// The gate opens again whenever no gun burst is running, however the burst ended (its
// count reached, Stop_fire, another mode taking the launcher, the launcher gone), so the
// gun button cannot stay jammed for the rest of the stage.
void ChangeWeapon::on_frame() {
    if (finish) return;
    TankRocketLauncher_Ov* l = launcher();
    if (!l || !l->bursting()) finish = true;
}

void ChangeWeapon::Mohemat_bullet() {
    if (!finish) return;
    engine::World& w = world();
    TankRocketLauncher_Ov* l = launcher();
    arm_friend(w, bullet);
    const std::optional<int> n = shown_stock(w, kBullets);
    // An unreadable stock or a missing launcher ends the press quietly; only a count of zero or
    // less marks the slot empty.
    if (!n || !l) return;
    if (*n <= 0) return mark_empty(w, kBullets);
    if (!bullet) return;
    // The gate closes only after the checks above, so a refused press leaves the button usable.
    finish = false;
    if (const auto& clip = BulletSound.resolve(w)) engine::audio(w).play_clip_at_point(clip, transform().position(), 0.2f);
    const int bar = w.store().get_int("BulletDeghatBar");
    l->missile = bullet;
    l->fireRate = 0.04f;
    // Integer division makes the force rise once per ten points of the bar: 25 gives 2 * 3000 +
    // 3000 = 9000. The product is formed as long long, so it is still exact when saturate receives
    // it.
    l->ForceShoot = shared::saturate(static_cast<long long>(bar / 10) * 3000 + 3000);
    l->NumBullet = BulletTogether;
    l->noise = 0;
    l->continueous_fire = true;
    l->number_of_bullet_to_fire = NumBullet;
    l->Start_fire();
    // When spend returns 0 the slot is marked empty at once, without waiting for another press.
    if (spend(w, kBullets, *n) == 0) mark_empty(w, kBullets);
}

void ChangeWeapon::Mohemat_rocket() {
    engine::World& w = world();
    TankRocketLauncher_Ov* l = launcher();
    // Set ahead of the checks, so the gun gate opens even if this press launches nothing.
    finish = true;
    arm_friend(w, rocket);
    if (!rocket) return;
    const std::optional<int> n = shown_stock(w, kRockets);
    if (!n || !l) return;
    if (*n <= 0) return mark_empty(w, kRockets);
    if (spend(w, kRockets, *n) == 0) mark_empty(w, kRockets);
    const int bar = w.store().get_int("RocketDeghatBar");
    l->missile = rocket;
    l->fireRate = 0.05f;
    // With RocketSpeed 10000 and a bar of 25 this is 10000 * 3 = 30000. The cast widens
    // RocketSpeed before the product is taken.
    l->ForceShoot = shared::saturate(static_cast<long long>(RocketSpeed) * (bar / 10 + 1));
    l->continueous_fire = false;
    l->NumBullet = 1;
    l->noise = 0;
    l->Start_fire();
}

void ChangeWeapon::Mohemat_joystickmissile() {
    engine::World& w = world();
    TankRocketLauncher_Ov* l = launcher();
    const std::optional<int> n = shown_stock(w, kDrones);
    zoom_to(w, 5);
    if (!n || !l) return;
    if (*n <= 0) return mark_empty(w, kDrones);
    // Tested before the launcher is touched and the stock is spent, so a press without a template
    // costs nothing.
    if (!joystickmissile) return;
    l->missile = joystickmissile;
    l->continueous_fire = false;
    l->ForceShoot = 1;
    l->NumBullet = 1;
    l->noise = 0;
    l->fireRate = 0.01f;
    l->Start_fire();
    if (spend(w, kDrones, *n) == 0) mark_empty(w, kDrones);
}

void ChangeWeapon::Mohemat_Scud() {
    engine::World& w = world();
    const std::optional<int> n = shown_stock(w, kScuds);
    if (!n) return;
    if (*n <= 0) return mark_empty(w, kScuds);
    // Stock goes only with a launch: without a Scud launcher below the player nothing leaves.
    engine::SceneObject* carrier = w.find("ShooterTankPowerFire");
    const engine::PendingLink& fire = shared::pending::FireScudMissile_Fire_missile;
    engine::Component* scud = carrier ? engine::pending_component_below(*carrier, fire) : nullptr;
    // The null test comes first because the invoke dereferences `scud`.
    if (!scud || !engine::pending_invoke(*scud, fire)) return;
    if (spend(w, kScuds, *n) == 0) mark_empty(w, kScuds);
}

void ChangeWeapon::describe(engine::Describe<ChangeWeapon>& d) {
    d.field("NumBullet", &ChangeWeapon::NumBullet)
        .field("BulletTogether", &ChangeWeapon::BulletTogether)
        .field("RocketSpeed", &ChangeWeapon::RocketSpeed)
        .field("bullet", &ChangeWeapon::bullet)
        .field("rocket", &ChangeWeapon::rocket)
        .field("joystickmissile", &ChangeWeapon::joystickmissile)
        .field("BulletSound", &ChangeWeapon::BulletSound)
        .field("finish", &ChangeWeapon::finish)
        .field("CameraDepthForJoystickMissile", &ChangeWeapon::CameraDepthForJoystickMissile)
        .op("Mohemat_bullet", &ChangeWeapon::Mohemat_bullet)
        .op("Mohemat_rocket", &ChangeWeapon::Mohemat_rocket)
        .op("Mohemat_joystickmissile", &ChangeWeapon::Mohemat_joystickmissile)
        .op("Mohemat_Scud", &ChangeWeapon::Mohemat_Scud);
}

}  // namespace missiles
