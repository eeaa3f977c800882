/*
 * Wraps the sphere query and the kit's damage calls for the blast code. Each kit function looks up
 * one component, acts on it if present and returns the pointer as a bool, so callers can tell
 * whether the object had that piece.
 */
#include "damage/blast_seams.h"

#include "engine/math.h"
#include "platform/fps_kit/BreakableObject.h"
#include "platform/fps_kit/CharacterDamage.h"
#include "platform/fps_kit/ItemImpact.h"
#include "platform/fps_kit/MineExplosion.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace damage {

void colliders_near(engine::World& world, engine::Vec3 centre, float radius, uint32_t mask,
                    std::vector<engine::Collider*>& out) {
    out.clear();
    // Written as a negation so that a NaN radius is turned away along with negative ones; the
    // caller then gets the emptied list.
    if (!(radius >= 0)) return;
    engine::physics(world).overlap_sphere(centre, radius, mask, out);
}

// For radius 10, distance 5 gives 0.5 and distance 15 gives 1. A zero radius yields 1 without
// dividing, which damage_at turns into no damage.
float distance_ratio(float d, float radius) { return radius > 0 ? engine::clamp01(d / radius) : 1.0f; }

bool kit_hit_loose_item(engine::SceneObject& o) {
    auto* item = o.get_component<platform::ItemImpact>();
    if (item) item->ImpactReceived();
    return item;
}
bool kit_damage_player(engine::SceneObject& o, float amount) {
    auto* player = o.get_component<platform::PlayerHitPoints>();
    if (player) player->ApplyDamage(amount);
    return player;
}
bool kit_damage_soldier(engine::SceneObject& o, float amount, engine::Vec3 attacker) {
    auto* soldier = o.get_component<platform::CharacterDamage>();
    if (soldier) soldier->ApplyDamage(amount, {0, 0, 0}, attacker);
    return soldier;
}
bool kit_damage_breakable(engine::SceneObject& o, float amount) {
    auto* breakable = o.get_component<platform::BreakableObject>();
    if (breakable) breakable->ApplyDamage(amount);
    return breakable;
}
bool kit_detonate_mine(engine::SceneObject& o) {
    auto* mine = o.get_component<platform::MineExplosion>();
    if (mine) mine->Detonate();
    return mine;
}

}  // namespace damage
