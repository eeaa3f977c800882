#pragma once
// What the blasts share: the engine's default query layers and the first-person kit's
// damage operations.
#include <vector>

#include "engine/physics/components/physics_3d_system.h"
#include "engine/world.h"

namespace damage {

// Every layer but "Ignore Raycast" (2).
inline constexpr uint32_t kDefaultQueryLayers = ~(1u << 2);

// The colliders within radius of centre; `out` is cleared first.
void colliders_near(engine::World& world, engine::Vec3 centre, float radius, uint32_t mask,
                    std::vector<engine::Collider*>& out);
// clamp01(d / radius), and 1 for a radius that is not positive.
float distance_ratio(float d, float radius);

// The kit's reactions to a barrel blast; each is false when the object lacks the piece.
bool kit_hit_loose_item(engine::SceneObject& o);
bool kit_damage_player(engine::SceneObject& o, float amount);
bool kit_damage_soldier(engine::SceneObject& o, float amount, engine::Vec3 attacker);
bool kit_damage_breakable(engine::SceneObject& o, float amount);
bool kit_detonate_mine(engine::SceneObject& o);

}  // namespace damage
