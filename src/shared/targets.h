#pragma once
// The stage's targets as the stage rules count them, without knowing the damage components
// that make a target. Every target carries a health bar (damage's LifeBar), which enters
// itself here when its object first becomes active and tells how to read whether its hit
// points still stand. A bar counts while it exists and its object is active, as a lookup of
// the scene's bars would.
#include "engine/world.h"

namespace shared {

using TargetStanding = bool (*)(const engine::Component& bar);

void enter_target(engine::Component& bar, TargetStanding standing);
// Every target bar in the scene, dead or alive: the success watcher's target count.
int count_target_bars(engine::World& world);
// Targets still standing. Taken the same way at the start and when the results are
// filled, the difference is what was destroyed.
int count_live_targets(engine::World& world);
// Removes the object of every target bar (a test key).
void remove_targets(engine::World& world);

}  // namespace shared
