#pragma once
// On jet-fired missiles: damages what it touches; stays on when it touches an enemy.
#include "shared/contact.h"
#include "engine/describe.h"

namespace damage {

class DamageMissileJet : public engine::Component {
public:
    engine::Ref<engine::SceneObject> missile_effect_on_terrain, effect_on_sea;
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect

    void on_contact_enter(const engine::Contact& c) {
        if (c.other) touch(*c.other);
    }
    void on_trigger_enter(engine::Collider& other) { touch(other.object()); }
    // A contact or another collider entering the trigger volume.
    void touch(engine::SceneObject& other);

    static void describe(engine::Describe<DamageMissileJet>& d) {
        d.field("missile_effect_on_terrain", &DamageMissileJet::missile_effect_on_terrain)
            .field("effect_on_sea", &DamageMissileJet::effect_on_sea)
            .field("effect", &DamageMissileJet::effect);
    }
};

// On enemy missiles: no damage; the impact effect and the end of the missile.
class EnemyDamageHealth : public engine::Component {
public:
    engine::Ref<engine::SceneObject> missile_efect_on_Terrain;  // kept for the scenes
    engine::Ref<engine::SceneObject> missile_effect_on_enemy;
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect

    void on_create();
    void on_contact_enter(const engine::Contact&) { contact(); }
    void contact();

    static void describe(engine::Describe<EnemyDamageHealth>& d) {
        d.field("missile_efect_on_Terrain", &EnemyDamageHealth::missile_efect_on_Terrain)
            .field("missile_effect_on_enemy", &EnemyDamageHealth::missile_effect_on_enemy)
            .field("effect", &EnemyDamageHealth::effect);
    }
};

}  // namespace damage
