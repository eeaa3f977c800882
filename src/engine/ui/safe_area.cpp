#include "engine/ui/safe_area.h"

#include "engine/input/input.h"
#include "engine/world.h"

namespace engine {

SafeAreaAnchors safe_area_anchors(const World& world) {
    const Input* input = world.service<Input>();
    if (!input || input->screen_width() <= 0 || input->screen_height() <= 0) return {};
    const Vec2 screen(static_cast<float>(input->screen_width()), static_cast<float>(input->screen_height()));
    const Rect area = input->safe_area();
    // The area is in pixels from the top left; anchors run up from the bottom left.
    return {Vec2(area.x / screen.x, 1.0f - area.y_max() / screen.y),
            Vec2(area.x_max() / screen.x, 1.0f - area.y / screen.y)};
}

}  // namespace engine
