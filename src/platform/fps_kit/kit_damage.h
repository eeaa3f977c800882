#pragma once
// How the kit's bullets and mines hurt what they reach, by the victim's layer: the player
// character (11), soldiers (13), breakables, barrels and mines (19), loose items (9).
#include "engine/world.h"

namespace platform {

inline constexpr int kLooseItemLayer = 9;
inline constexpr int kPlayerLayer = 11;
inline constexpr int kSoldierLayer = 13;
inline constexpr int kBreakableLayer = 19;

// `direction` is the hit's direction (zero for a blast), `from` the attacker's position.
// False when the victim's layer holds nothing the kit hurts or the victim lacks its piece.
bool damage_by_layer(engine::SceneObject& victim, float amount, engine::Vec3 direction, engine::Vec3 from);

}  // namespace platform
