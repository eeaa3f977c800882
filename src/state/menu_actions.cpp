/*
 * Carries out the menu actions that need only the world, so both menu components can call them
 * without sharing state.
 */
#include "state/menu_actions.h"

#include "engine/render/scene/quality.h"
#include "engine/world.h"
#include "platform/RtlText.h"
#include "state/LoadingScreen46.h"
#include "state/widgets.h"

namespace state {

void show_overlay_and_load(engine::World& world, std::string_view scene) {
    // The overlay is asked for first, so it covers the old screen before the load begins.
    LoadingScreen46::show(world);
    world.load_scene(scene);
}

void show_reset_confirmation(engine::World& world, bool shown) {
    // Switches the image and text components, not the objects that hold them.
    for (std::string_view name : {"PanelReset", "ButtonOkReset", "ButtonCancelReset"})
        ui::set_enabled(ui::image_on(world.find(name)), shown);
    ui::set_enabled(ui::text_on(world.find("TextResetKadr")), shown);
}

void set_quality_level(engine::World& world, int level) { engine::quality_settings(world).set_level(level); }

}  // namespace state
