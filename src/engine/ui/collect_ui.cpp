/*
 * Flattens the visible interface into a list of draw items. The walker visits the nodes, and each
 * enabled, unhidden image or text on a node becomes one item, in the order visited. Placement,
 * clip and colour are filled in the same way for both kinds, then the fields of the one kind.
 * Items borrow their object and strings from the scene, so they should be used before it changes.
 */
#include "engine/ui/collect_ui.h"

#include "engine/math.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

render::FillMethod to_render(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal: return render::FillMethod::Horizontal;
        case FillMethod::Vertical: return render::FillMethod::Vertical;
        case FillMethod::Radial360: return render::FillMethod::Radial360;
    }
    // Reached only by a value outside the enum, which then draws unfilled.
    return render::FillMethod::None;
}

// Images and texts; other graphics (the platform's) draw themselves.
void add_graphic(const Graphic& g, const UiNode& n, std::vector<UiDrawItem>& out) {
    const auto* image = dynamic_cast<const Image*>(&g);
    const auto* text = image ? nullptr : dynamic_cast<const Text*>(&g);
    // Decided before an item is added, so an unsupported graphic leaves no blank entry in the
    // list.
    if (!image && !text) return;
    const PlacedRect placed = n.layout.placed();
    UiDrawItem& item = out.emplace_back();
    item.object = &n.object;
    item.rect = placed.rect;
    item.rotation = placed.rotation;
    item.pivot = placed.pivot;
    item.color = g.shown_color();
    item.clip = n.clip;
    if (image) {
        item.kind = UiDrawItem::Kind::Image;
        item.texture = image->sprite.texture;
        item.texture_id = image->sprite.id;
        // Canvas y runs up and the screen's down, so an unmirrored rect arrives flipped.
        if (!placed.y_flipped) item.uv = Vec4(0, 1, 1, 0);
        if (image->image_type == ImageType::Filled) {
            item.fill.method = to_render(image->fill_method);
            item.fill.amount = clamp01(image->fill_amount);
            item.fill.origin = image->fill_origin;
            item.fill.clockwise = image->fill_clockwise;
        }
        return;
    }
    item.kind = UiDrawItem::Kind::Text;
    item.text = text->text;
    // The length of the matrix's y column is the pixels per unit along the text's height, whatever
    // the rotation. A canvas factor of 2 and an object scale of 1.5 give 3, so size 20 becomes 60
    // pixels.
    item.font_unit = glm::length(Vec2(n.layout.to_screen[1]));
    item.font_size = static_cast<float>(text->font_size) * item.font_unit;
    item.alignment = text->alignment;
    item.right_to_left = text->right_to_left();
    item.wrap = text->horizontal_overflow == HorizontalOverflow::Wrap;
    item.cut = text->vertical_overflow == VerticalOverflow::Truncate;
    item.best_fit = text->best_fit;
    // Keeps 1 <= min_size <= max_size for the best-fit range: an authored 0 and 0 become 1 and 1.
    item.min_size = std::max(text->min_size, 1);
    item.max_size = std::max(text->max_size, item.min_size);
}

}  // namespace

void collect_ui(const World& world, std::vector<UiDrawItem>& out) {
    out.clear();
    // Kept between calls, one per thread, so whatever storage the walker holds can be reused.
    thread_local UiWalker walker;
    walker.walk(world, [&](const UiNode& n) {
        if (n.hide_own_graphic) return;
        for (const Component* c : n.object.components()) {
            const auto* g = dynamic_cast<const Graphic*>(c);
            if (g && g->is_active_and_enabled() && !g->hidden) add_graphic(*g, n, out);
        }
    });
}

}  // namespace engine
