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
    &FireScudMissile_Fire_missile,
    &GuidedMissileByJoyStick_HasBeenFree,
};

}  // namespace shared::pending
