/*
 * Writes the touches of the current frame into labels. on_create settles the dividing x, on_start
 * finds the labels by name, and on_frame rebuilds both lists and the count from scratch.
 */
#include "controls/MultiTouchOv.h"

#include <cstdio>

#include "controls/pointers.h"
#include "engine/input/input.h"

namespace controls {

namespace {
// Null when the object or its Text is missing; on_frame then skips that label.
engine::Text* label_named(engine::World& world, std::string_view name) {
    engine::SceneObject* o = world.find(name);
    return o ? o->get_component<engine::Text>() : nullptr;
}
}  // namespace

void MultiTouchOv::on_create() {
    const engine::Input* input = world().service<engine::Input>();
    // A value set by the stage is kept; without input the divide is 0.
    if (screenwidth == kUnset) screenwidth = input ? input->screen_width() : 0;
}

void MultiTouchOv::on_start() {
    textleft = label_named(world(), "textleft");
    textright = label_named(world(), "textright");
    textcenter = label_named(world(), "textcenter");
}

void MultiTouchOv::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    left_.clear();
    right_.clear();
    for (int i = 0; i < input->touch_count(); ++i) {
        const engine::Vec2 p = input->touch(i).position;
        // The converted point is for printing; the side is chosen by the raw p.x.
        const engine::Vec2 shown = y_up(*input, p);
        char line[64];
        std::snprintf(line, sizeof line, "(%.1f, %.1f)\r\n", shown.x, shown.y);
        (p.x < static_cast<float>(screenwidth) ? left_ : right_) += line;
    }
    // Assigned even when empty, which wipes the lines of lifted fingers.
    if (engine::Text* t = textleft.get()) t->text = left_;
    if (engine::Text* t = textright.get()) t->text = right_;
    if (engine::Text* t = textcenter.get()) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", input->touch_count());
        t->text = count;
    }
}

void MultiTouchOv::describe(engine::Describe<MultiTouchOv>& d) {
    d.field("screenwidth", &MultiTouchOv::screenwidth)
        .field("textleft", &MultiTouchOv::textleft)
        .field("textright", &MultiTouchOv::textright)
        .field("textcenter", &MultiTouchOv::textcenter);
}

}  // namespace controls
