#include "damage/blast_seams.h"

#include "engine/math.h"
#include "engine/pending_link.h"
#include "shared/pending_links.h"

namespace damage {

namespace {

bool call(engine::SceneObject& o, const engine::PendingLink& op, const engine::Value& arg = {}) {
    engine::Component* c = engine::pending_component(o, op);
    return c && engine::pending_invoke(*c, op, arg);
}

}  // namespace

void colliders_near(engine::World& world, engine::Vec3 centre, float radius, uint32_t mask,
                    std::vector<engine::Collider*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    engine::physics(world).overlap_sphere(centre, radius, mask, out);
}

float distance_ratio(float d, float radius) { return radius > 0 ? engine::clamp01(d / radius) : 1.0f; }

bool kit_hit_loose_item(engine::SceneObject& o) { return call(o, shared::pending::ItemImpact_ImpactReceived); }
bool kit_damage_player(engine::SceneObject& o, float amount) {
    return call(o, shared::pending::PlayerHitPoints_ApplyDamage, amount);
}
// The kit's soldier damage takes a hit direction (zero here) and the attacker's position;
// a message carries one value, so the kit's call replaces this one when it exists.
bool kit_damage_soldier(engine::SceneObject& o, float amount, engine::Vec3) {
    return call(o, shared::pending::CharacterDamage_ApplyDamage, amount);
}
bool kit_damage_breakable(engine::SceneObject& o, float amount) {
    return call(o, shared::pending::BreakableObject_ApplyDamage, amount);
}
bool kit_detonate_mine(engine::SceneObject& o) { return call(o, shared::pending::MineExplosion_Detonate); }

}  // namespace damage
