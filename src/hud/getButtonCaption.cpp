/*
 * Copies the note at start and writes out that copy when pressed, so later edits to the note are
 * not shown.
 */
#include "hud/getButtonCaption.h"

#include "engine/world.h"
#include "platform/RtlText.h"

namespace hud {

void getButtonCaption::on_start() {
    for (engine::SceneObject* child : transform().children())
        if (child->name() == "note") {
            // The first "note" ends the search, even when it has no RtlText.
            if (const auto* note = child->get_component<platform::RtlText>()) text = note->text();
            return;
        }
}

void getButtonCaption::setStageDescription() {
    engine::SceneObject* shown = world().find("StageDescription");
    if (auto* description = shown ? shown->get_component<platform::RtlText>() : nullptr) description->set_text(text);
}

}  // namespace hud
