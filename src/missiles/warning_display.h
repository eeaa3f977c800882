#pragma once
// The incoming-missile warning "Hoshdar": its right-to-left text and its blinker.
#include <string_view>

#include "engine/world.h"
#include "hud/warningAudioBlinker.h"

namespace missiles {

engine::SceneObject* hoshdar(engine::World& world);
void set_warning_text(engine::SceneObject& display, std::string_view text);
// A message the player must see (a Kheibar launch): the text, shown even when a blinker
// an earlier warning switched off left it hidden. A blinker that is on keeps blinking it.
void show_message(engine::SceneObject& display, std::string_view text);
// The display's blinker, or null.
hud::warningAudioBlinker* warning_blinker(engine::SceneObject& display);

}  // namespace missiles
