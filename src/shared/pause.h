#pragma once
// The pause flag of the whole run (a service of the world): set by the pause menu, read by
// the joystick and the target health bars, which draw nothing while it is set.
#include "engine/world.h"

namespace shared {

struct PauseState {
    bool IsPaused = false;
};

inline bool& is_paused(engine::World& world) { return world.service_or_make<PauseState>().IsPaused; }

}  // namespace shared
