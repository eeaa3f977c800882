#pragma once
// The explosive barrel of the on-foot stages: any hit lights a short fuse; the blast hurts
// and pushes what it can see within `radius`, sets off other barrels, sets off a blast wave
// on the same object at once, and the barrel goes once its sound has ended.
#include <optional>
#include <vector>

#include "shared/contact.h"
#include "engine/describe.h"
#include "engine/physics/components/physics_3d_system.h"

namespace damage {

class ExplosiveObject : public engine::Component {
public:
    float hitPoints = 100;
    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0;
    float blastForce = 15;
    engine::Ref<engine::SceneObject> explosionEffect;  // parent of the explosion particle systems
    float explosionHeight = 0.4f;
    float shockwaveHeight = 0.45f;
    float radius = 7;
    int blastMask = 0;
    engine::Ref<engine::SceneObject> myTransform;
    bool detonated = false;
    bool audioPlayed = false;
    std::optional<engine::PhysicsHit> hit;  // the last line-of-sight test

    void on_create();
    void on_physics_step();
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) touched(*c.other);
    }
    void touched(engine::SceneObject& other);

    void ApplyDamage(float damage);

    static void describe(engine::Describe<ExplosiveObject>& d);

private:
    engine::Routine detonate();
    void play_effects();
    void blast();
    void strike(engine::SceneObject& victim, engine::Collider& collider);
    std::vector<engine::Collider*> found_;
};

}  // namespace damage
