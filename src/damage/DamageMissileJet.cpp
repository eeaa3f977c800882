/*
 * Two projectile types that differ in what stops them: the first passes through enemies and ends
 * on other objects, the second ends on contact only when tagged "EnemyMissile".
 */
#include "damage/DamageMissileJet.h"

#include "damage/effects.h"
#include "engine/world.h"

namespace damage {

void DamageMissileJet::touch(engine::SceneObject& other) {
    // Runs before the target is sorted, so whatever is touched is passed to hurt.
    hurt(other, object().tag());
    const engine::Ref<engine::SceneObject>* tpl = nullptr;
    if (other.name() == "Terrain") tpl = &effect_on_sea;
    else if (!other.compare_tag("Enemy")) tpl = &missile_effect_on_terrain;
    else return;  // an enemy: damaged, and the missile flies on
    effect = spawn(world(), *tpl, transform().position(), transform().rotation(), 3);
    world().remove(object());
}

void EnemyDamageHealth::on_create() { world().remove(object(), object().compare_tag("EnemyMissile") ? 5.0f : 10.0f); }

void EnemyDamageHealth::contact() {
    // Other tags ignore contacts and last until their 10 s are over.
    if (!object().compare_tag("EnemyMissile")) return;
    if (missile_effect_on_enemy)
        effect = spawn(world(), missile_effect_on_enemy, transform().position(), transform().rotation(), 3);
    world().remove(object());
}

}  // namespace damage
