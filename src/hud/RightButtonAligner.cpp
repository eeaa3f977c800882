#include "hud/RightButtonAligner.h"

#include "engine/world.h"

namespace hud {

float RightButtonAligner::gap(float canvas_height) const {
    const auto n = static_cast<float>(buttons.size());
    // One button has no neighbour to keep apart from: it sits at the top margin.
    if (buttons.size() < 2) return 0;
    return (canvas_height - 2 * topBottomMargin - buttonHeight * n) / (n - 1);
}

void RightButtonAligner::on_start() {
    // H is the canvas's height in its own units: the screen's over the canvas's scale.
    const engine::Vec2 screen = engine::ui_screen_size(world());
    const auto* canvas = object().get_component_in_parent<engine::Canvas>();
    const float height = canvas ? screen.y / canvas->scale_factor_for(screen) : screen.y;
    const float g = gap(height);
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::RectTransform* b = buttons[i].get();
        if (!b) continue;
        b->anchor_min = b->anchor_max = b->pivot = {1, 1};
        b->anchored_position = {150, -topBottomMargin - (g + buttonHeight) * static_cast<float>(i)};
    }
}

}  // namespace hud
