#pragma once
// Keeps the screen awake while its scene runs (the stage frames hold one); when the scene
// ends the screen sleeps as the device is set to again.
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

class PreventSleep : public engine::Component {
public:
    void on_start();
    void on_removed(engine::RemoveReason);
    static void describe(engine::Describe<PreventSleep>&) {}
};

}  // namespace hud
