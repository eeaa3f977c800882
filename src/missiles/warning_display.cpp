/*
 * Finds the warning display by name and changes its text and blinker, passing over a component
 * that the display lacks.
 */
#include "missiles/warning_display.h"

#include "platform/RtlText.h"

namespace missiles {

engine::SceneObject* hoshdar(engine::World& world) { return world.find("Hoshdar"); }

void set_warning_text(engine::SceneObject& display, std::string_view text) {
    if (auto* t = display.get_component<platform::RtlText>()) t->set_text(text);
}

void show_message(engine::SceneObject& display, std::string_view text) {
    auto* t = display.get_component<platform::RtlText>();
    if (!t) return;
    t->set_text(text);
    const hud::warningAudioBlinker* blinker = warning_blinker(display);
    // A running blinker is left in charge of the text's visibility; the text is switched on here
    // only when none runs.
    if (!blinker || !blinker->enabled()) t->set_enabled(true);
}

hud::warningAudioBlinker* warning_blinker(engine::SceneObject& display) {
    return display.get_component<hud::warningAudioBlinker>();
}

}  // namespace missiles
