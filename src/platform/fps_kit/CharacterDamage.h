#pragma once
// The first-person kit's hit points of a soldier: each hit triples how far the soldier
// looks; at 0 it plays its death sound, leaves a dead body in its pose and is removed.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace platform {

class CharacterDamage : public engine::Component {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;
    engine::Ref<engine::SceneObject> deadBody;  // template copied in the soldier's pose
    engine::ClipRef dieSound;
    engine::Vec3 lastAttacker{0, 0, 0};  // where the last hit came from
    bool dead = false;

    // `direction` is the hit's (zero for a blast), `from` the attacker's position.
    void ApplyDamage(float amount, engine::Vec3 direction, engine::Vec3 from);
    // By message: an amount alone, from nowhere in particular.
    void TakeDamage(float amount);

    static void describe(engine::Describe<CharacterDamage>& d);

private:
    void die();
};

}  // namespace platform
