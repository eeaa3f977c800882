/*
 * Builds a frame's interface quads and glyph runs from the world's canvas items and GUI commands.
 * present goes over the same lists twice: first to request a layout for each text, then to emit
 * images, boxes and text, taking the layouts back by position. Both passes must therefore meet the
 * texts in the same order. scale_ turns interface units into target pixels in both, so it has to
 * be set before anything is measured or placed.
 */
#include "platform/ui_presenter.h"

#include <cmath>
#include <utility>

#include "engine/ui/canvas.h"

namespace platform {

namespace {

using engine::Color;
using engine::GuiDrawCommand;
using engine::Rect;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec4;
namespace render = engine::render;

constexpr Color missing_texture{1, 0, 1, 1};
constexpr Color box_color{0, 0, 0, 0.55f};
constexpr Color button_color{0.22f, 0.22f, 0.22f, 0.85f};
constexpr Color pressed_button_color{0.12f, 0.12f, 0.12f, 0.9f};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Vec4 to_vec4(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower) of an anchor;
// values outside the enumeration read as upper left.
std::pair<int, int> grid_of(TextAnchor a) {
    // Needs the anchors numbered row by row from the upper left: 5 gives column 2, row 1, the
    // middle right.
    const int v = static_cast<int>(a);
    return v <= static_cast<int>(TextAnchor::LowerRight) ? std::pair{v % 3, v / 3} : std::pair{0, 0};
}

text::Alignment horizontal(TextAnchor a) {
    switch (grid_of(a).first) {
        case 1: return text::Alignment::Center;
        case 2: return text::Alignment::Right;
        default: return text::Alignment::Left;
    }
}

bool has_text(const GuiDrawCommand& c) { return c.kind != GuiDrawCommand::Kind::Texture; }

}  // namespace

UiPresenter::UiPresenter(const std::string& font_override) : texts_(font_override) {}

void UiPresenter::present(const engine::World& world, render::RenderFrame& frame, int width, int height) {
    engine::collect_ui(world, items_);
    const auto* gui = world.service<engine::GuiSystem>();
    const Vec2 screen = engine::ui_screen_size(world);
    // Stays at 1 when either size is empty, which avoids dividing by zero. A 1920 x 1080 target
    // over a 1280 x 720 screen gives 1.5 both ways.
    scale_ = Vec2(1);
    if (width > 0 && height > 0 && screen.x > 0 && screen.y > 0)
        scale_ = Vec2(static_cast<float>(width), static_cast<float>(height)) / screen;

    // Every text first, so the atlas is settled before any run points into it.
    requests_.clear();
    for (const engine::UiDrawItem& item : items_)
        if (item.kind == engine::UiDrawItem::Kind::Text)
            request_text(item.text, fitted_size(item), item.wrap ? item.rect.width : 0.0f, item.alignment,
                         item.right_to_left);
    // The length of the matrix's second column is its vertical scale, so a matrix that doubles y
    // turns size 20 into 40. GUI texts are requested as plain ones, not right to left.
    if (gui)
        for (const GuiDrawCommand& c : gui->draw_list())
            if (has_text(c))
                request_text(c.text, c.style.font_size * glm::length(Vec2(c.matrix[1])),
                             c.style.word_wrap ? c.placed.rect.width : 0.0f, c.style.alignment, false);
    texts_.prepare(requests_, layouts_);

    // From here on add_text takes one layout per call, in the order the requests were made.
    next_layout_ = 0;
    drawn_.clear();
    for (const engine::UiDrawItem& item : items_) {
        if (item.kind == engine::UiDrawItem::Kind::Image) add_image(world, item, frame);
        else add_text({scaled(item.rect), item.alignment, item.color, text_clip(item)}, item.object, item.text, frame);
    }
    if (gui)
        for (const GuiDrawCommand& c : gui->draw_list()) add_gui_command(c, frame);
}

float UiPresenter::fitted_size(const engine::UiDrawItem& item) {
    if (!item.best_fit) return item.font_size;
    // Sizes fit or not in order, so the largest that fits is found by halving.
    const auto fits = [&](int size) {
        // Multiplied in the same order as in request_text, so the size settled on can reuse the
        // layout measured here.
        const UiTextRequest r{item.text, static_cast<float>(size) * item.font_unit * scale_.y,
                              item.wrap ? item.rect.width * scale_.x : 0.0f, horizontal(item.alignment),
                              item.right_to_left};
        const text::TextLayout* l = texts_.measure(r);
        return !l || (l->width <= item.rect.width * scale_.x + 0.5f && l->height <= item.rect.height * scale_.y + 0.5f);
    };
    // min_size itself is not tested, so it is the answer even when the text overflows at that
    // size.
    int lo = item.min_size, hi = item.max_size;
    while (lo < hi) {
        // Rounded up so that mid is above lo and each step narrows the range; rounded down, lo =
        // 12 and hi = 13 would repeat for ever once 12 fits. From 10..20 with 13 the largest fit,
        // the sizes tried are 15, 12, 13 and 14.
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return static_cast<float>(lo) * item.font_unit;
}

Vec4 UiPresenter::text_clip(const engine::UiDrawItem& item) const {
    const Vec4 clip = scaled_clip(item.clip);
    if (!item.cut) return clip;
    // Truncated: nothing shows above or below the rect (sideways, lines run on as they are).
    const Rect r = scaled(item.rect);
    // The overlap in height of clip and rect: a clip of 0..100 with a rect of 80..130 leaves
    // 80..100. Where they do not meet, the height is 0 rather than negative.
    const float top = std::max(clip.y, r.y);
    const float bottom = std::min(clip.y + clip.w, r.y + r.height);
    return Vec4(clip.x, top, clip.z, std::max(bottom - top, 0.0f));
}

void UiPresenter::request_text(std::string_view s, float font_size, float wrap_width, TextAnchor alignment,
                               bool right_to_left) {
    requests_.push_back({s, font_size * scale_.y, wrap_width * scale_.x, horizontal(alignment), right_to_left});
}

void UiPresenter::add_image(const engine::World& world, const engine::UiDrawItem& item, render::RenderFrame& frame) {
    render::UiQuad q;
    q.rect = to_vec4(scaled(item.rect));
    q.color = item.color;
    q.texture = item.texture;
    // A texture set on the item wins over its id. An id that finds nothing shows magenta at the
    // item's own opacity, and an item with neither is a quad with no texture.
    if (!q.texture && !item.texture_id.empty()) {
        q.texture = textures_.find(world.assets(), item.texture_id);
        if (!q.texture) q.color = Color{missing_texture.r, missing_texture.g, missing_texture.b, item.color.a};
    }
    q.uv = item.uv;
    q.fill = item.fill;
    q.clip = scaled_clip(item.clip);
    q.rotation = item.rotation;
    q.pivot = item.pivot;
    frame.ui.emplace_back(std::move(q));
}

void UiPresenter::add_gui_command(const GuiDrawCommand& c, render::RenderFrame& frame) {
    render::UiQuad q;
    q.rect = to_vec4(scaled(c.placed.rect));
    q.rotation = c.placed.rotation;
    q.pivot = c.placed.pivot;
    switch (c.kind) {
        case GuiDrawCommand::Kind::Texture:
            q.color = c.color;
            q.texture = c.texture;
            q.uv = c.placed.y_flipped ? Vec4(c.uv.x, c.uv.w, c.uv.z, c.uv.y) : c.uv;
            frame.ui.emplace_back(std::move(q));
            return;
        case GuiDrawCommand::Kind::Box: q.color = times(box_color, c.color); break;
        case GuiDrawCommand::Kind::Button:
            q.color = times(c.pressed ? pressed_button_color : button_color, c.color);
            break;
        case GuiDrawCommand::Kind::Label: q.color.a = 0; break;
    }
    // A label has alpha 0 and so gets no backing; a box or button tinted fully transparent gets
    // none either.
    if (q.color.a > 0) frame.ui.emplace_back(std::move(q));
    add_text({scaled(c.placed.rect), c.style.alignment, times(c.style.text_color, c.color), render::kNoClip}, nullptr,
             c.text, frame);
}

void UiPresenter::add_text(const Placement& at, const engine::SceneObject* object, std::string_view s,
                           render::RenderFrame& frame) {
    const UiTextLayout* laid = next_layout_ < layouts_.size() ? layouts_[next_layout_] : nullptr;
    // Counted even when there is no layout, since the cache returns a null in that request's
    // place; otherwise later texts would take their neighbours' layouts.
    ++next_layout_;
    drawn_.push_back({object, s, laid ? &laid->layout : nullptr});
    if (!laid || laid->quads.empty()) return;
    // The box sits in the rect by the anchor; a wrapped box is as wide as the rect. The
    // origin is on whole pixels, as the glyphs are relative to it.
    const auto [column, row] = grid_of(at.alignment);
    render::UiGlyphRun run;
    run.atlas = texts_.atlas_texture();
    run.color = at.color;
    run.clip = at.clip;
    // Column and row count halves of the free space: a layout 80 wide in a rect 200 wide starts 0,
    // 60 or 120 in.
    run.origin = Vec2(std::round(at.rect.x + (at.rect.width - laid->layout.width) * 0.5f * static_cast<float>(column)),
                      std::round(at.rect.y + (at.rect.height - laid->layout.height) * 0.5f * static_cast<float>(row)));
    frame.add_glyph_run(std::move(run), laid->quads);
}

Rect UiPresenter::scaled(const Rect& r) const {
    return {r.x * scale_.x, r.y * scale_.y, r.width * scale_.x, r.height * scale_.y};
}

Vec4 UiPresenter::scaled_clip(const Rect& r) const {
    return r == engine::kUnclipped ? render::kNoClip : to_vec4(scaled(r));
}

}  // namespace platform
