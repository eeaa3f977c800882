#include "aircraft/FightZone.h"

#include "aircraft/HelicopterCode.h"
#include "armour/gun_animations.h"
#include "engine/math.h"
#include "engine/world.h"

namespace aircraft {

void FightZone::on_start() { shootertank = engine::Ref<engine::SceneObject>(world().find("ShooterTankPowerFire")); }

// The first gun on the helicopter or below it; it may be switched off.
HelicopterCode* FightZone::gun() {
    if (!gun_) {
        gun_ = object().get_component_in_children<HelicopterCode>(true);
        barrel_ = object().get_component_in_children<armour::charkheshLooleh>(true);
    }
    return gun_.get();
}

void FightZone::on_frame() {
    HelicopterCode* gun = this->gun();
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
    if (armour::charkheshLooleh* barrel = barrel_.get()) barrel->lookat = in_zone;
    if (in_zone && start_zero) {
        ti = 0;
        start_zero = false;
    }
    if (!in_zone) start_zero = true;
    fire = in_zone;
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
