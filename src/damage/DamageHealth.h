#pragma once
// On the player's projectiles (gun bullets, missiles, ballistic missiles, joystick-flown
// missiles): damage by the projectile's tag, impact effects, and the soldier blast when
// a missile goes.
#include "shared/contact.h"
#include "engine/animation/animator.h"
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace damage {

class DamageHealth : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bullet_efect_on_Terrain, missile_efect_on_Terrain;
    engine::Ref<engine::SceneObject> missile_joystick_on_terrain, missile_joystick_on_enemy;
    engine::Ref<engine::SceneObject> scud_on_terrain, scud_on_enemy;
    engine::Ref<engine::SceneObject> bullet_effect_on_enemy, missile_effect_on_enemy;
    engine::Ref<engine::SceneObject> smokeObjectToFree;  // a ballistic missile's trail
    engine::Ref<engine::SceneObject> effect_on_sea, HitByEnemy;
    int j = 1;
    engine::Ref<engine::Animator> animat;
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect
    engine::Ref<engine::SceneObject> shooterCamObject;
    engine::ClipRef HitSound;
    bool startt = false;
    engine::Ref<engine::SceneObject> go;  // the object last hit

    void on_create();
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other, shared::first_point(c));
    }
    void contact(engine::SceneObject& other, engine::Vec3 point);
    void on_removed(engine::RemoveReason reason);

    static void describe(engine::Describe<DamageHealth>& d);

private:
    void spawn_effect(const engine::Ref<engine::SceneObject>& tpl, engine::Vec3 at, engine::Quat rotation,
                      float lifetime = 0);
    void attach_impact(engine::SceneObject& other);
    void hit_damageable(engine::SceneObject& other, engine::Vec3 point);
    void hit_terrain(engine::SceneObject& other);
    void remove_self(float seconds = 0);
};

}  // namespace damage
