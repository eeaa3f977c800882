/*
 * Disables only the Image or Text component of each named object; the object stays active, so
 * showing the help again means enabling that component.
 */
#include "hud/coments_level_demo.h"

#include "engine/ui/graphics.h"
#include "engine/world.h"

namespace hud {

void coments_level_demo::on_start() {
    for (std::string_view name : kImages)
        if (engine::SceneObject* o = world().find(name))
            if (auto* image = o->get_component<engine::Image>()) image->set_enabled(false);
    for (std::string_view name : kTexts)
        if (engine::SceneObject* o = world().find(name))
            if (auto* text = o->get_component<engine::Text>()) text->set_enabled(false);
}

}  // namespace hud
