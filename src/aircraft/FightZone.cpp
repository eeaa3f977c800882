#include "aircraft/FightZone.h"

#include "aircraft/HelicopterCode.h"
#include "armour/gun_animations.h"
#include "engine/math.h"
#include "engine/world.h"

namespace aircraft {

void FightZone::on_start() { shootertank = engine::Ref<engine::SceneObject>(world().find("ShooterTankPowerFire")); }

void FightZone::on_frame() {
    // The gun may be switched off: look for it among inactive components too.
    HelicopterCode* gun = object().get_component_in_children<HelicopterCode>(true);
    if (const engine::SceneObject* player = shootertank.get()) enter_or_leave(*player, gun);
    ti += world().time().delta();
    if (!gun) return;
    if (fire && ti >= fire_rate_time) {
        ti = 0;
        gun->Start_fire();
    } else {
        gun->Stop_fire();
    }
}

// Without the player's vehicle the zone keeps its last state: only this step needs it.
void FightZone::enter_or_leave(const engine::SceneObject& player, HelicopterCode* gun) {
    dis = engine::distance(transform().position(), player.transform().position());
    const bool in_zone = dis <= static_cast<float>(distance_for_fight);
    if (gun) gun->set_enabled(in_zone);
    aim_barrel(in_zone);
    if (in_zone && start_zero) {
        ti = 0;
        start_zero = false;
    }
    if (!in_zone) start_zero = true;
    fire = in_zone;
}

void FightZone::aim_barrel(bool on) {
    if (auto* barrel = object().get_component_in_children<armour::charkheshLooleh>(true)) barrel->lookat = on;
}

void FightZone::describe(engine::Describe<FightZone>& d) {
    d.field("distance_for_fight", &FightZone::distance_for_fight)
        .field("shootertank", &FightZone::shootertank)
        .field("dis", &FightZone::dis)
        .field("fire", &FightZone::fire)
        .field("ti", &FightZone::ti)
        .field("start_zero", &FightZone::start_zero)
        .field("fire_rate_time", &FightZone::fire_rate_time);
}

}  // namespace aircraft
