#include "missiles/warning_display.h"

#include "engine/registry.h"
#include "platform/RtlText.h"

namespace missiles {

engine::SceneObject* hoshdar(engine::World& world) { return world.find("Hoshdar"); }

void set_warning_text(engine::SceneObject& display, std::string_view text) {
    if (auto* t = display.get_component<platform::RtlText>()) t->set_text(text);
}

void show_message(engine::SceneObject& display, std::string_view text) {
    auto* t = display.get_component<platform::RtlText>();
    if (!t) return;
    t->set_text(text);
    const engine::Component* blinker = warning_blinker(display);
    if (!blinker || !blinker->enabled()) t->set_enabled(true);
}

engine::Component* warning_blinker(engine::SceneObject& display) {
    const engine::TypeInfo* type = engine::registry().find("warningAudioBlinker");
    return type ? display.get_component(*type) : nullptr;
}

void set_blinker_value(engine::Component& blinker, std::string_view field, float value) {
    if (const engine::FieldInfo* f = blinker.type().field(field))
        if (float* p = f->float_at(blinker)) *p = value;
}

}  // namespace missiles
