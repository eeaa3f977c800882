/*
 * Runs a cool-down from enable to self-deactivation, so enabling the object again restarts it with
 * a freshly read speed.
 */
#include "hud/CircleFillUI.h"

#include <cmath>

#include "engine/world.h"

namespace hud {

void CircleFillUI::on_enable() {
    fill_ = 0;
    if (engine::Image* image = circleImage.get()) image->fill_amount = 0;
    engine::SceneObject* parent = transform().parent();
    button = engine::Ref<engine::Button>(parent ? parent->get_component<engine::Button>() : nullptr);
    speed = world().store().get_int(MemoryString);
}

// With fillSpeed 0.2 and a stored value of 2 the rate is 0.4, a fill of 2.5 seconds. The frame
// that reaches 1 still locks the button; the next one releases it.
void CircleFillUI::on_frame() {
    const float rate = fillSpeed * static_cast<float>(speed);
    // A missing or zero key would never fill and would lock the button for good.
    if (!(rate > 0) || !std::isfinite(rate)) {
        finish();
        return;
    }
    if (fill_ < 1) {
        fill_ += world().time().delta() * rate;
        if (engine::Image* image = circleImage.get()) image->fill_amount = fill_;
        if (engine::Button* b = button.get()) b->interactable = false;
        return;
    }
    finish();
}

void CircleFillUI::finish() {
    if (engine::Button* b = button.get()) b->interactable = true;
    object().set_active(false);
}

}  // namespace hud
