/*
 * Finds the text widget that shows a counter and moves an integer in or out of it; without a
 * widget, reading gives nothing and writing does nothing.
 */
#include "platform/fps_kit/life_text.h"

#include <string>

#include "engine/ui/graphics.h"
#include "platform/RtlText.h"
#include "platform/parse_int.h"

namespace platform {

namespace {

// Depth first: a child's whole subtree is searched before the next child.
engine::Text* text_in(engine::SceneObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->get_component<engine::Text>()) return t;
    for (engine::SceneObject* c : o->transform().children())
        if (engine::Text* t = text_in(c)) return t;
    return nullptr;
}

}  // namespace

std::optional<int> read_life(engine::SceneObject* o) {
    engine::Text* t = text_in(o);
    return t ? parse_int(t->text) : std::nullopt;
}

void write_life_text(engine::SceneObject* o, int n) {
    engine::Text* t = text_in(o);
    if (!t) return;
    if (auto* rtl = dynamic_cast<RtlText*>(t)) rtl->set_number(n);
    else t->text = std::to_string(n);
}

}  // namespace platform
