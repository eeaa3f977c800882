#pragma once
// How the menus reach the widgets of their screens: texts, images and buttons by object.
// Every helper takes a possibly missing object and does nothing (or returns nothing)
// without it, so a screen with a missing widget still works for the rest.
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"

namespace platform {
class RtlText;
}

namespace state::ui {

platform::RtlText* text_on(engine::SceneObject* o);
platform::RtlText* text_in_children(engine::SceneObject* o);  // o itself first
std::optional<int> shown_int(engine::SceneObject* o);
void show(engine::SceneObject* o, std::string_view s);
void show(engine::SceneObject* o, int n);

// Interface components by their registered type name ("Image", "Button"), so these menus
// only need the canvas types at run time.
engine::Component* component_on(engine::SceneObject* o, std::string_view type);
engine::Component* component_in_children(engine::SceneObject* o, std::string_view type);
inline engine::Component* image_on(engine::SceneObject* o) { return component_on(o, "Image"); }
inline engine::Component* image_in_children(engine::SceneObject* o) { return component_in_children(o, "Image"); }
inline engine::Component* button_on(engine::SceneObject* o) { return component_on(o, "Button"); }
inline engine::Component* button_in_children(engine::SceneObject* o) { return component_in_children(o, "Button"); }
void set_enabled(engine::Component* c, bool enabled);
void set_image_color(engine::SceneObject* o, engine::Color c);

}  // namespace state::ui
