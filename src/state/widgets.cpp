#include "state/widgets.h"

#include <string>

#include "engine/registry.h"
#include "engine/ui/graphics.h"
#include "platform/RtlText.h"
#include "platform/parse_int.h"

namespace state::ui {

platform::RtlText* text_on(engine::SceneObject* o) { return o ? o->get_component<platform::RtlText>() : nullptr; }

platform::RtlText* text_in_children(engine::SceneObject* o) {
    return o ? o->get_component_in_children<platform::RtlText>(true) : nullptr;
}

// Persian texts are RtlText; plain engine texts (digits only) serve too.
std::optional<int> shown_int(engine::SceneObject* o) {
    if (platform::RtlText* t = text_on(o)) return t->value();
    if (auto* plain = o ? o->get_component<engine::Text>() : nullptr) return platform::parse_int(plain->text);
    return std::nullopt;
}

void show(engine::SceneObject* o, std::string_view s) {
    if (platform::RtlText* t = text_on(o)) t->set_text(s);
    else if (auto* plain = o ? o->get_component<engine::Text>() : nullptr) plain->text.assign(s);
}

void show(engine::SceneObject* o, int n) { show(o, std::to_string(n)); }

engine::Component* component_on(engine::SceneObject* o, std::string_view type) {
    const engine::TypeInfo* info = engine::registry().find(type);
    return o && info ? o->get_component(*info) : nullptr;
}

engine::Component* component_in_children(engine::SceneObject* o, std::string_view type) {
    if (!o) return nullptr;
    if (engine::Component* c = component_on(o, type)) return c;
    for (engine::SceneObject* child : o->transform().children())
        if (engine::Component* c = component_in_children(child, type)) return c;
    return nullptr;
}

void set_enabled(engine::Component* c, bool enabled) {
    if (c) c->set_enabled(enabled);
}

void set_image_color(engine::SceneObject* o, engine::Color c) {
    if (auto* image = o ? o->get_component<engine::Image>() : nullptr) image->color = c;
}

}  // namespace state::ui
