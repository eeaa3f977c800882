/*
 * Lets menu code read and change widgets through objects that may be null. The lookups return null
 * when the object or the component is absent, and the show and set functions turn that into doing
 * nothing. Reading and writing both try RtlText before engine::Text, so shown_int looks at the
 * same component that show wrote to.
 */
#include "state/widgets.h"

#include <string>

#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"
#include "platform/RtlText.h"
#include "platform/parse_int.h"

namespace state::ui {

platform::RtlText* text_on(engine::SceneObject* o) { return o ? o->get_component<platform::RtlText>() : nullptr; }

platform::RtlText* text_in_children(engine::SceneObject* o) {
    return o ? o->get_component_in_children<platform::RtlText>(true) : nullptr;
}

// Persian texts are RtlText; plain engine texts (digits only) serve too.
std::optional<int> shown_int(engine::SceneObject* o) {
    // An RtlText settles the answer even when it holds no number; the plain text is not tried
    // after it.
    if (platform::RtlText* t = text_on(o)) return t->value();
    if (auto* plain = o ? o->get_component<engine::Text>() : nullptr) return platform::parse_int(plain->text);
    return std::nullopt;
}

void show(engine::SceneObject* o, std::string_view s) {
    if (platform::RtlText* t = text_on(o)) t->set_text(s);
    else if (auto* plain = o ? o->get_component<engine::Text>() : nullptr) plain->text.assign(s);
}

// The temporary string lives until the call returns, so the view passed on stays valid while show
// uses it.
void show(engine::SceneObject* o, int n) { show(o, std::to_string(n)); }

engine::Image* image_on(engine::SceneObject* o) { return o ? o->get_component<engine::Image>() : nullptr; }

engine::Image* image_in_children(engine::SceneObject* o) {
    return o ? o->get_component_in_children<engine::Image>(true) : nullptr;
}

engine::Button* button_on(engine::SceneObject* o) { return o ? o->get_component<engine::Button>() : nullptr; }

engine::Button* button_in_children(engine::SceneObject* o) {
    return o ? o->get_component_in_children<engine::Button>(true) : nullptr;
}

void set_enabled(engine::Component* c, bool enabled) {
    if (c) c->set_enabled(enabled);
}

void set_pressable(engine::Button* b, bool pressable) {
    if (b) b->interactable = pressable;
}

void set_image_color(engine::SceneObject* o, engine::Color c) {
    if (auto* image = o ? o->get_component<engine::Image>() : nullptr) image->color = c;
}

}  // namespace state::ui
