#pragma once
// Visits what the canvases show, in draw order: canvases by sort order (then creation
// order), and inside a canvas parents before children and siblings in order, so later
// visits draw on top. Drawing and hit tests share it.
#include <algorithm>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace engine {

struct UiNode {
    SceneObject& object;
    const UiLayout& layout;
    Rect clip;              // screen pixels: the masks above it
    bool hide_own_graphic;  // a mask that does not show its graphic
};

// The component of that type if it is enabled (and not being removed).
template <class T>
const T* enabled_component(const SceneObject& o) {
    for (const Component* c : o.components())
        if (const T* t = dynamic_cast<const T*>(c); t && t->is_active_and_enabled()) return t;
    return nullptr;
}

class UiWalker {
public:
    UiWalker() { canvases_.reserve(16); }

    template <class Visit>
    void walk(const World& world, Visit&& visit) {
        canvases_.clear();
        world.find_components(canvases_);
        std::erase_if(canvases_, [](const Canvas* c) { return !c->enabled() || !c->is_root(); });
        std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
            return a->object().creation_order() < b->object().creation_order();
        });
        const Vec2 screen = ui_screen_size(world);
        for (const Canvas* c : canvases_) visit_tree(c->object(), canvas_layout(c, screen), kUnclipped, visit);
    }

private:
    template <class Visit>
    void visit_tree(SceneObject& o, const UiLayout& layout, Rect clip, Visit& visit) {
        const Mask* mask = enabled_component<Mask>(o);
        visit(UiNode{o, layout, clip, mask && !mask->show_mask_graphic});
        const Rect inner = mask ? intersect(clip, layout.placed().rect) : clip;
        for (SceneObject* child : o.transform().children()) {
            if (!child->active_in_hierarchy()) continue;
            if (const Canvas* nested = child->get_component<Canvas>(); nested && !nested->enabled()) continue;
            const RectTransform* rt = child->get_component<RectTransform>();
            visit_tree(*child, rt ? child_layout(layout, *rt) : layout, inner, visit);
        }
    }

    std::vector<Canvas*> canvases_;
};

}  // namespace engine
