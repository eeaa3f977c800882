#pragma once
// What the main-menu buttons of both menu components share.
#include <string_view>

namespace engine {
class World;
}

namespace state {

// Shows the loading overlay, then loads the scene.
void show_overlay_and_load(engine::World& world, std::string_view scene);
// The reset confirmation: images of "PanelReset", "ButtonOkReset", "ButtonCancelReset"
// and the text of "TextResetKadr".
void show_reset_confirmation(engine::World& world, bool shown);
// Sets the engine's graphics quality level (the menus pick level 0).
void set_quality_level(engine::World& world, int level);

}  // namespace state
