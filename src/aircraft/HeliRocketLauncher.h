#pragma once
// A helicopter's turret rocket launcher: on Start_fire (an event of the helicopter's flight
// clip) the turret "Borjak" turns toward "MySangar" for a second, fires its volley of
// `RagbarNumber` rockets at the player's vehicle, and turns back to where it started.
// The volley is not refilled: a later Start_fire turns the turret and goes straight back.
#include <vector>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace aircraft {

class HeliRocketLauncher : public engine::Component {
public:
    static constexpr int BORJAK_START_ROTATION = 1;
    static constexpr int BORJAK_FINISH_ROTATION = 2;
    static constexpr int BORJAK_READY_TO_FIRE = 3;
    static constexpr int BORJAK_IDLE = 4;
    static constexpr float kAimSeconds = 1;    // turning before the first rocket
    static constexpr float kTurnRate = 10;     // blend per second toward the aim or the rest
    static constexpr float kLaunchAhead = 10;  // units ahead of the turret a rocket appears
    static constexpr float kScatter = 6;       // units round the player's vehicle

    std::vector<engine::Ref<engine::SceneObject>> missileBullet;  // rocket templates
    int MohematIndex = 0;                                          // which one is fired
    float noise = 0;                                               // kept for the scenes; nothing reads it
    float fireRate = 0.04f;                                        // seconds; rockets leave every 2 x fireRate
    float nextFireTime = 0;                                        // game seconds
    std::vector<engine::ClipRef> SoundGun;                         // one at random a rocket
    int ForceShoot = 10000;                                        // the push on a rocket's body
    int NumBullet = 1;                                             // rockets a shot
    int RagbarNumber = 0;                                          // rockets left in the volley
    bool do_fire_effect = true;                                    // kept for the scenes
    engine::Ref<engine::SceneObject> sangar;                       // "MySangar"
    engine::Ref<engine::SceneObject> borjak;                       // the child "Borjak"
    engine::Quat borjakRotation{1, 0, 0, 0};                       // its local rotation at start
    engine::Vec3 dir{0.0f};
    int borjak_status = 0;
    float timeRotationStart = 0;  // game seconds

    void on_start();
    void on_frame();
    void Start_fire();
    void Shoot();
    static void describe(engine::Describe<HeliRocketLauncher>& d);

private:
    engine::Transform& turret() const;
    void turn_to_aim(engine::Transform& turret);
    void launch_one(const engine::Transform& turret, const engine::SceneObject* player);
};

}  // namespace aircraft
