#pragma once
// The incoming-missile warning "Hoshdar": its right-to-left text and its blinker. The
// blinker is reached by its registered type name and its fields by name, so the missiles
// need nothing of the HUD's headers.
#include <string_view>

#include "engine/world.h"

namespace missiles {

engine::SceneObject* hoshdar(engine::World& world);
void set_warning_text(engine::SceneObject& display, std::string_view text);
// A message the player must see (a Kheibar launch): the text, shown even when a blinker
// an earlier warning switched off left it hidden. A blinker that is on keeps blinking it.
void show_message(engine::SceneObject& display, std::string_view text);
// The display's "warningAudioBlinker", or null.
engine::Component* warning_blinker(engine::SceneObject& display);
// A float field of the blinker by name ("volume", "blinkingTime"); ignored when absent.
void set_blinker_value(engine::Component& blinker, std::string_view field, float value);

}  // namespace missiles
