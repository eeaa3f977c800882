#pragma once
// How the menus reach the widgets of their screens: texts, images and buttons by object.
// Every helper takes a possibly missing object and does nothing (or returns nothing)
// without it, so a screen with a missing widget still works for the rest.
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"

namespace platform {
class RtlText;
}

namespace state::ui {

platform::RtlText* text_on(engine::SceneObject* o);
platform::RtlText* text_in_children(engine::SceneObject* o);  // o itself first
std::optional<int> shown_int(engine::SceneObject* o);
void show(engine::SceneObject* o, std::string_view s);
void show(engine::SceneObject* o, int n);

engine::Image* image_on(engine::SceneObject* o);
engine::Image* image_in_children(engine::SceneObject* o);  // o itself first
engine::Button* button_on(engine::SceneObject* o);
engine::Button* button_in_children(engine::SceneObject* o);
void set_enabled(engine::Component* c, bool enabled);
// A button that cannot be pressed stays enabled so that it shows its disabled colour.
void set_pressable(engine::Button* b, bool pressable);
void set_image_color(engine::SceneObject* o, engine::Color c);

}  // namespace state::ui
