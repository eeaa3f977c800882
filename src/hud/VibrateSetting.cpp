#include "hud/VibrateSetting.h"

namespace hud {

// The toggle first shows the run's choice, quietly: a scene that leaves it ticked must not
// switch vibration back on by being opened.
void VibrateSetting::on_start() {
    if (!myToggle) myToggle = engine::Ref<engine::Toggle>(get_component<engine::Toggle>());
    engine::Toggle* toggle = myToggle.get();
    if (!toggle) return;
    toggle->set_is_on_without_notify(VibrateAllowed(world()));
    engine::World& w = world();
    toggle->add_listener([&w](bool on) { VibrateAllowed(w) = on; });
}

}  // namespace hud
