#pragma once
// Every link from the game to a piece that is not built yet, in one table: the callers use
// these names and nothing else, and a test holds each against the registry as soon as the
// folder (or header) it is due with exists. Whoever builds a piece replaces its links with calls
// through the piece's header and takes them out of here.
#include <array>

#include "engine/pending_link.h"

namespace shared::pending {

using engine::PendingLink;
using Kind = engine::PendingLink::Kind;

// Friendly soldiers and their rocket launcher on "Freind".
inline constexpr PendingLink AI_FREIND_target{"AI_FREIND", "target", Kind::Field, "infantry/AI_FREIND"};
inline constexpr PendingLink RocketLauncherFreind_target{"RocketLauncherFreind", "target", Kind::Field, "infantry/RocketLauncherFreind"};
inline constexpr PendingLink RocketLauncherFreind_missileBullet{"RocketLauncherFreind", "missileBullet", Kind::Field,
                                                                "infantry/RocketLauncherFreind"};
inline constexpr PendingLink RocketLauncherFreind_Start_fire{"RocketLauncherFreind", "Start_fire", Kind::Operation,
                                                             "infantry/RocketLauncherFreind"};
// The first-person kit's damage receivers, each due with its piece of the kit (the player's
// hit points take damage once the walker exists).
inline constexpr PendingLink PlayerHitPoints_ApplyDamage{"PlayerHitPoints", "ApplyDamage", Kind::Operation, "platform/fps_kit/walker"};
inline constexpr PendingLink ItemImpact_ImpactReceived{"ItemImpact", "ImpactReceived", Kind::Operation, "platform/fps_kit/ItemImpact"};
inline constexpr PendingLink CharacterDamage_ApplyDamage{"CharacterDamage", "ApplyDamage", Kind::Operation, "platform/fps_kit/CharacterDamage"};
inline constexpr PendingLink BreakableObject_ApplyDamage{"BreakableObject", "ApplyDamage", Kind::Operation, "platform/fps_kit/BreakableObject"};
inline constexpr PendingLink MineExplosion_Detonate{"MineExplosion", "Detonate", Kind::Operation, "platform/fps_kit/MineExplosion"};
// Scud launch points and joystick drones.
inline constexpr PendingLink FireScudMissile_Fire_missile{"FireScudMissile", "Fire_missile", Kind::Operation,
                                                          "missiles/FireScudMissile"};
inline constexpr PendingLink GuidedMissileByJoyStick_HasBeenFree{"GuidedMissileByJoyStick", "HasBeenFree",
                                                                 Kind::Field, "missiles/GuidedMissileByJoyStick"};

inline constexpr std::array all{
    &AI_FREIND_target,
    &RocketLauncherFreind_target,
    &RocketLauncherFreind_missileBullet,
    &RocketLauncherFreind_Start_fire,
    &PlayerHitPoints_ApplyDamage,
    &ItemImpact_ImpactReceived,
    &CharacterDamage_ApplyDamage,
    &BreakableObject_ApplyDamage,
    &MineExplosion_Detonate,
    &FireScudMissile_Fire_missile,
    &GuidedMissileByJoyStick_HasBeenFree,
};

}  // namespace shared::pending
