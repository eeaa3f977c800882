/*
 * Reads the store again each frame while the stage list is visible, so a new unlock shows without
 * a reload.
 */
#include "hud/Purchased_Item_dialog.h"

#include "engine/world.h"

namespace hud {

void Purchased_Item_dialog::on_frame() {
    engine::SceneObject* stages = Stages.get();
    engine::SceneObject* shown = panel.get();
    if (!stages || !stages->active_in_hierarchy()) {
        if (shown) shown->set_active(false);
        return;
    }
    if (shown) shown->set_active(true);
    // Only the exact text "True" shows a badge; other text, such as "true" or "1", hides it.
    const auto owned = [this](const engine::Ref<engine::SceneObject>& badge, const char* key) {
        if (engine::SceneObject* b = badge.get()) b->set_active(world().store().get_string(key) == "True");
    };
    owned(lifeBuy, "FullLife");
    owned(openBuy, "OpenAllStages");
    owned(openDiamond, "FullOption");
}

}  // namespace hud
