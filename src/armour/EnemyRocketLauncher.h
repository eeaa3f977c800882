#pragma once
// An enemy multiple-rocket launcher: on command it stops its carrier, swings its rack
// ("Borjak") toward the player's vehicle, fires a salvo, swings back and drives on.
#include <vector>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace armour {

class EnemyRocketLauncher : public engine::Component {
public:
    static constexpr int BORJAK_START_ROTATION = 1;
    static constexpr int BORJAK_FINISH_ROTATION = 2;
    static constexpr int BORJAK_READY_TO_FIRE = 3;
    static constexpr int BORJAK_IDLE = 4;
    static constexpr int FREE = 5;
    static constexpr float kSwing = 1;       // seconds the rack turns before the salvo
    static constexpr float kSwingBack = 2;   // seconds it turns back before it is free
    static constexpr float kMuzzleAhead = 20;  // units along the firing direction a round starts

    // A salvo's settings, as its drivers give them.
    struct Order {
        float fireRate;
        int ForceShoot, NumBullet, RagbarNumber;
    };
    static constexpr Order kBulletOrder{0.05f, 50000, 1, 5};      // a round tagged "Bullet"
    static constexpr Order kMissileOrder{1.1f, 60000, 1, 1};      // one tagged "EnemyMissile"
    static constexpr Order kTapOrder{0.05f, 100000, 1, 5};        // the player taps the launcher

    std::vector<engine::Ref<engine::SceneObject>> missileBullet;  // templates
    int MohematIndex = 0;        // which of them is fired
    float fireRate = 0.04f;      // seconds
    float nextFireTime = 0;      // seconds, game clock
    std::vector<engine::ClipRef> SoundGun;  // one of them per shot; may be empty
    int ForceShoot = 10000;      // force along the firing direction, not scaled by mass
    int NumBullet = 1;           // rounds per shot
    int RagbarNumber = 0;        // shots left in the salvo
    engine::Ref<engine::SceneObject> borjak;  // the direct child "Borjak"
    engine::Quat borjakRotation{1, 0, 0, 0};  // its local rotation at creation (rest)
    engine::Ref<engine::SceneObject> target;  // "ShooterTankPowerFire"
    engine::Ref<engine::SceneObject> sangar;  // likewise
    engine::Vec3 dir{0.0f};        // rack minus player position while the rack swings
    engine::Vec3 direction{0.0f};  // unit firing direction, fixed for the salvo
    int borjak_status = 0;         // a byte: one of the constants above, 0 before any order
    float timeRotationStart = 0;   // seconds, game clock: the swing toward the player began
    float ttt = 0;                 // seconds, game clock: the swing back began

    void on_create();
    void on_frame();
    // Starts the swing toward the player with the fields as they are; taken only when
    // there is a player's vehicle and a round to fire.
    void Start_fire();
    // The salvo settings of `order` for round `index` of missileBullet, then Start_fire.
    // False (nothing changed) when there is no such round.
    bool command(int index, const Order& order);
    // The order a round's tag calls for ("Bullet" or "EnemyMissile"); null for others and
    // for a missing round.
    const Order* order_for(int index) const;
    engine::SceneObject* round(int index) const;  // the template, or null
    static void describe(engine::Describe<EnemyRocketLauncher>& d);

private:
    void start_rotation(float now, float dt);
    void finish_rotation(float now, float dt);
    void Shoot();
    void allow_move(bool allowed);
    engine::Vec3 muzzle() const;
};

}  // namespace armour
