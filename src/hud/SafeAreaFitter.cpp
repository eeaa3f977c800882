/*
 * Sets both anchor corners of one panel on creation and does nothing when there is no rect to fit.
 */
#include "hud/SafeAreaFitter.h"

#include "engine/ui/safe_area.h"

namespace hud {

void SafeAreaFitter::on_create() {
    if (!panel) panel = engine::Ref<engine::RectTransform>(get_component<engine::RectTransform>());
    engine::RectTransform* rt = panel.get();
    if (!rt) return;
    const engine::SafeAreaAnchors a = engine::safe_area_anchors(world());
    rt->anchor_min = a.min;
    rt->anchor_max = a.max;
}

}  // namespace hud
