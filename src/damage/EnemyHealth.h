#pragma once
// Hit points of every destroyable enemy. Damage always comes from the projectile's side:
// the dealer writes its tag into destroyer_tag and calls ApplyDamage; blasts send
// TakeDamageByExplosionWave. Damage raises the score "Emtiaz"; at 0 the enemy dies once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "platform/RtlText.h"

namespace damage {

class EnemyHealth : public engine::Component {
public:
    int health = 100;
    int bullet_damage = 1;
    int Missile_damage = 50;
    int MissileJoystickDamage = 100;
    int ScudDamage = 100;
    std::string destroyer_tag;
    engine::Ref<engine::SceneObject> destroyed_Object;  // the wreck template
    engine::ClipRef ExplosionSound;
    std::vector<engine::Ref<engine::SceneObject>> explosions;  // big ships only
    float DestroyedTime = 12;
    engine::Ref<engine::SceneObject> deadPoint;    // empty marker at the death position
    engine::Ref<engine::SceneObject> destroyedGo;  // the spawned wreck
    engine::Ref<platform::RtlText> textEmtiaz;
    bool explotionStart = false;
    float ti = 1;  // seconds since the last half-second check
    int index = 0;

    void on_create();
    void on_frame();

    void ApplyDamage();
    void TakeDamageByExplosionWave(int damage);
    void checkHealth();

    // The amount a projectile of this tag takes; the first matching tag wins, unknown ones take nothing.
    int damage_for(std::string_view tag) const;
    // Has died: every later hit finds no hit points.
    bool dead() const { return dead_; }

    static void describe(engine::Describe<EnemyHealth>& d);

private:
    void add_score(long long amount);
    void finish_big_ship();

    bool dead_ = false;
};

// The living hit points of an object, or null (none, or already dead).
EnemyHealth* living_health(engine::SceneObject* o);

}  // namespace damage
