#pragma once
// Effect copies and the small acts the damage rules share.
#include <string_view>

#include "engine/audio/clip_field.h"
#include "engine/world.h"
#include "shared/spawn.h"

namespace damage {

class EnemyHealth;

// Rotation whose forward axis is world up.
engine::Quat facing_up();
using shared::spawn;
void play_at(engine::World& world, const engine::ClipRef& clip, engine::Vec3 position, float volume);
// Detaches the object, stops its particles and removes it after `seconds`.
void release_smoke(engine::SceneObject& smoke, float seconds);
// Every direct child named "WhiteSmokeSmall" stays behind for 3 s.
void free_trailing_smoke(engine::SceneObject& own);
// Every "Sarbaz" soldier tagged "Enemy" nearer than radius turns to the blast and takes
// the damage of `tag`; dead soldiers are skipped.
void soldier_blast(engine::SceneObject& own, float radius);
// Writes the projectile's tag and applies the damage when the object has living hit points.
void hurt(engine::SceneObject& target, std::string_view tag);

// What a projectile hit, by the object's name, for the impact effect it leaves.
enum class Surface { Terrain, Sea, Player, Other };
Surface surface_of(const engine::SceneObject& hit);  // "Terrain", "sea", "ShooterTankPowerFire"

bool starts_with(std::string_view s, std::string_view prefix);
bool contains(std::string_view s, std::string_view part);

}  // namespace damage
