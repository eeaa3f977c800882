#pragma once
// A helicopter's fight zone: within `distance_for_fight` of the player's vehicle it switches
// its machine gun on, points the gun's barrel at the player and orders one volley every
// `fire_rate_time` seconds; outside it the gun rests. It sits on the helicopter, above its gun.
#include "engine/describe.h"

namespace armour {
class charkheshLooleh;
}

namespace aircraft {

class HelicopterCode;

class FightZone : public engine::Component {
public:
    int distance_for_fight = 0;                    // units from the player's vehicle
    engine::Ref<engine::SceneObject> shootertank;  // "ShooterTankPowerFire", found at start
    float dis = 0;                                 // distance to it last frame, units
    bool fire = false;                             // in the zone
    float ti = 0;                                  // seconds since the last volley order
    bool start_zero = true;                        // ti restarts when the zone is next entered
    float fire_rate_time = 0.5f;                   // seconds between volleys

    void on_start();
    void on_frame();
    static void describe(engine::Describe<FightZone>& d);

private:
    void enter_or_leave(const engine::SceneObject& player, HelicopterCode* gun);
    HelicopterCode* gun();
    engine::Ref<HelicopterCode> gun_;                 // looked for again while there is none
    engine::Ref<armour::charkheshLooleh> barrel_;     // found with the gun
};

}  // namespace aircraft
