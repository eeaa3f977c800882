#pragma once
// The blast wave of the player's missiles, rockets and drones: when the projectile is
// removed in play, everything in range takes damage that falls off with distance and grows
// with the weapon's stored power bar, and a fire holder sets what is near alight. The bar
// is read when the projectile is made, so the blast keeps it whatever order the
// projectile's components are removed in.
#include <vector>

#include "engine/describe.h"

namespace engine {
class Collider;
}

namespace damage {

class WaveOfExplosionDistance : public engine::Component {
public:
    engine::Ref<engine::SceneObject> fire;
    float distance = 10;
    float damageByDistance = 100;
    int targetMask = 0;  // kept for the templates; the blast uses the default query layers
    engine::Ref<engine::SceneObject> explosionHolder;
    int powerOfExplosion = 0;  // upgrade level of the weapon's power bar

    void on_create();
    // At the removal in play, unless it has already acted.
    void on_removed(engine::RemoveReason reason);
    // Acts now, once: for an object that explodes before it goes (a fuel barrel, whose
    // removal waits for its sound).
    void Explode();

    // The damage at distance d for power level `power` (whole, saturated to 32 bits, never
    // below 0; a level below 0 counts as 0).
    int damage_at(float d, int power) const;

    static void describe(engine::Describe<WaveOfExplosionDistance>& d);

private:
    void read_power();
    void make_fire_holder();
    bool exploded_ = false;
};

}  // namespace damage
