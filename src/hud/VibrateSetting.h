#pragma once
// The vibration switch of the settings screen. `VibrateAllowed` is the player's choice for
// the run (true at every start, not stored); the blasts read it before they shake the phone.
#include "engine/describe.h"
#include "engine/ui/selectables.h"
#include "engine/world.h"

namespace hud {

// The class-wide value, one per world.
struct VibrateAllowedSlot {
    bool allowed = true;
};

class VibrateSetting : public engine::Component {
public:
    static bool& VibrateAllowed(engine::World& world) { return world.service_or_make<VibrateAllowedSlot>().allowed; }

    engine::Ref<engine::Toggle> myToggle;  // its own toggle when not set

    void on_start();
    static void describe(engine::Describe<VibrateSetting>& d) { d.field("myToggle", &VibrateSetting::myToggle); }
};

}  // namespace hud
