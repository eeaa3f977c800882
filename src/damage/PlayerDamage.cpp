/*
 * Finds the player and the life counter at creation, then takes life by two separate paths:
 * on_frame watches the distance to the player, while contact reacts to touches. Both ask
 * player_can_be_hurt before take_life, and both remove the projectile early only when an effect
 * template is set.
 */
#include "damage/PlayerDamage.h"

#include "damage/effects.h"
#include "engine/math.h"
#include "engine/world.h"
#include "shared/counter_text.h"

namespace damage {

void PlayerDamage::on_create() {
    player = world().find_with_tag("Player");
    Life = world().find("Life");
    world().remove(object(), 25);
}

// Both stored values must read exactly "False"; any other text blocks the damage.
bool PlayerDamage::player_can_be_hurt() const {
    const engine::Store& store = world().store();
    return store.get_string("FullLife") == "False" && store.get_string("FullOption") == "False";
}

void PlayerDamage::take_life(int amount) {
    engine::SceneObject* life = Life.get();
    if (shared::take_from_counter_in_children(life, amount))
        blood = shared::read_counter_in_children(life).value_or(blood);
}

void PlayerDamage::on_frame() {
    engine::SceneObject* target = player.get();
    if (!target) return;
    dis = engine::distance(transform().position(), target->transform().position());
    if (!(dis < static_cast<float>(NearDistance)) || done) return;
    // Set before the hurt check, so the approach is used up even when no life is taken. Without a
    // template the projectile stays, and this keeps it from charging again every frame.
    done = true;
    if (player_can_be_hurt()) take_life(Damage);
    if (missile_explosion_effect) {
        effect = spawn(world(), missile_explosion_effect, transform().position(), transform().rotation(), 3);
        world().remove(object());
    }
}

void PlayerDamage::contact(engine::SceneObject& other) {
    if (missile_explosion_effect && !other.compare_tag("Enemy")) {
        effect = spawn(world(), missile_explosion_effect, transform().position(), transform().rotation(), 6);
        world().remove(object());
    }
    // The amount goes by this projectile's own name, not by Damage: 100 with "Bomb" in it,
    // otherwise 10.
    if (contains(other.name(), "Terrain") && player_can_be_hurt()) take_life(contains(name(), "Bomb") ? 100 : 10);
}

void PlayerDamage::describe(engine::Describe<PlayerDamage>& d) {
    d.field("j", &PlayerDamage::j)
        .field("effect", &PlayerDamage::effect)
        .field("missile_explosion_effect", &PlayerDamage::missile_explosion_effect)
        .field("NearDistance", &PlayerDamage::NearDistance)
        .field("dis", &PlayerDamage::dis)
        .field("player", &PlayerDamage::player)
        .field("Life", &PlayerDamage::Life)
        .field("Damage", &PlayerDamage::Damage)
        .field("blood", &PlayerDamage::blood)
        .field("done", &PlayerDamage::done);
}

}  // namespace damage
