/*
 * Turns anchors, pivots and transforms into rects and matrices that place interface objects on the
 * screen. A layout is found by climbing from an object to its root canvas, which maps canvas units
 * to pixels, and then applying one child layout per RectTransform on the way back down. No layout
 * is stored here: each request computes the chain again from the current fields and screen size.
 * Hit tests run the same matrix backwards.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/ui/safe_area.h"

namespace engine {

// ---------------------------------------------------------------- Canvas

float Canvas::scale_factor_for(Vec2 screen) const {
    if (ui_scale_mode == CanvasScaleMode::ConstantPixelSize)
        return std::isfinite(scale_factor) && scale_factor > 0 ? scale_factor : 1.0f;
    const Vec2 ref = reference_resolution;
    // The negated test also catches NaN, so the logarithms below see only positive ratios.
    if (!(ref.x > 0 && ref.y > 0 && screen.x > 0 && screen.y > 0)) return 1.0f;
    // Matching in log space keeps a wider and a taller screen symmetric.
    const float by_width = std::log2(screen.x / ref.x);
    const float by_height = std::log2(screen.y / ref.y);
    // With a 1280x720 reference and a 2560x720 screen the logs are 1 and 0: a match of 0 gives
    // scale 2, a match of 1 gives 1, and 0.5 gives about 1.41.
    const float f = std::exp2(lerp(by_width, by_height, clamp01(match_width_or_height)));
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

bool Canvas::is_root() const {
    // The climb starts at the parent, so the object's own canvas does not count against it.
    for (const SceneObject* p = object().transform().parent(); p; p = p->transform().parent())
        if (p->get_component<Canvas>()) return false;
    return true;
}

void Canvas::on_enable() {
    if (render_mode != CanvasRenderMode::ScreenSpaceOverlay)
        log_once("canvas render mode", LogLevel::Warning,
                 "canvas \"" + name() + "\": only screen-space overlay is drawn; it draws as one");
}

void Canvas::describe(Describe<Canvas>& d) {
    d.field("render_mode", &Canvas::render_mode)
        .field("sort_order", &Canvas::sort_order)
        .field("ui_scale_mode", &Canvas::ui_scale_mode)
        .field("scale_factor", &Canvas::scale_factor)
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("match_width_or_height", &Canvas::match_width_or_height);
}

// ---------------------------------------------------------------- layout

bool UiLayout::contains(Vec2 screen_point) const {
    Mat3 inverse;
    // A matrix that cannot be inverted, as when a scale is zero, contains no point.
    return inverse_2d(to_screen, inverse) && local.contains(transform_point(inverse, screen_point));
}

Vec2 UiLayout::to_local(Vec2 screen_point) const {
    Mat3 inverse;
    return inverse_2d(to_screen, inverse) ? transform_point(inverse, screen_point) : Vec2(0);
}

Vec2 ui_screen_size(const World& world) {
    if (const Input* input = world.service<Input>())
        return Vec2(static_cast<float>(input->screen_width()), static_cast<float>(input->screen_height()));
    return Vec2(1280, 720);
}

UiLayout canvas_layout(const Canvas* canvas, Vec2 screen) {
    UiLayout l;
    l.scale_factor = canvas ? canvas->scale_factor_for(screen) : 1.0f;
    // The factor is above zero on both paths, so the division holds.
    const Vec2 size = screen / l.scale_factor;
    l.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Canvas units, y up from the bottom left, to screen pixels, y down from the top left.
    Mat3 to_pixels(1.0f);
    to_pixels[0] = Vec3(l.scale_factor, 0, 0);
    to_pixels[1] = Vec3(0, -l.scale_factor, 0);
    to_pixels[2] = Vec3(0, screen.y, 1);
    // The rect is centred on its origin, so points first move by half the size to count from the
    // bottom left. At scale 2 on a 2560x1440 screen the origin goes to (640, 360) in canvas units,
    // then to pixel (1280, 720).
    l.to_screen = to_pixels * translation_2d(size * 0.5f);
    return l;
}

UiLayout child_layout(const UiLayout& parent, const RectTransform& rt) {
    const Rect& p = parent.local;
    const Vec2 anchor_min = p.min() + rt.anchor_min * p.size();
    const Vec2 anchor_max = p.min() + rt.anchor_max * p.size();
    // size_delta is added to the span between the anchors. Anchors 0 and 1 in a parent 200 wide
    // with a delta of -20 give 180; equal anchors leave the delta alone as the size.
    const Vec2 size = anchor_max - anchor_min + rt.size_delta;
    const Vec2 at = anchor_min + (anchor_max - anchor_min) * rt.pivot + rt.anchored_position;

    const Transform& t = rt.transform();
    const Vec3 x_axis = t.local_rotation() * Vec3(1, 0, 0);
    // A turn that points the x axis straight out of the screen leaves almost nothing in the plane,
    // and atan2 would make an arbitrary angle of the remainder.
    const bool turned_in_plane = std::abs(x_axis.x) + std::abs(x_axis.y) > 1e-6f;
    const float degrees = turned_in_plane ? std::atan2(x_axis.y, x_axis.x) * kRad2Deg : 0.0f;
    const Vec3 scale = t.local_scale();

    UiLayout l;
    l.local = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    l.pivot = rt.pivot;
    l.scale_factor = parent.scale_factor;
    // Read from the right: scale and rotation act about the pivot, which is the local origin, then
    // the pivot moves to its place in the parent, and the parent's matrix takes it to the screen.
    l.to_screen = parent.to_screen * translation_2d(at) * rotation_2d(degrees) * scale_2d(Vec2(scale.x, scale.y));
    return l;
}

UiLayout layout_of(const SceneObject& o, Vec2 screen) {
    // Only a root canvas ends the climb here. A nested one falls through and is placed by its
    // RectTransform like any other object.
    if (const Canvas* c = o.get_component<Canvas>(); c && c->is_root()) return canvas_layout(c, screen);
    const SceneObject* parent = o.transform().parent();
    // With no canvas above, the topmost object starts from the whole screen at scale 1.
    const UiLayout outer = parent ? layout_of(*parent, screen) : canvas_layout(nullptr, screen);
    const RectTransform* rt = o.get_component<RectTransform>();
    return rt ? child_layout(outer, *rt) : outer;
}

// ---------------------------------------------------------------- RectTransform

UiLayout RectTransform::layout() const { return layout_of(object(), ui_screen_size(world())); }
Rect RectTransform::rect() const { return layout().local; }
Rect RectTransform::world_rect() const { return layout().placed().rect; }

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("anchored_position", &RectTransform::anchored_position)
        .field("size_delta", &RectTransform::size_delta);
}

// ---------------------------------------------------------------- SafeArea

void SafeArea::apply() {
    auto* rt = get_component<RectTransform>();
    if (!rt || !world().service<Input>()) return;
    const SafeAreaAnchors a = safe_area_anchors(world());
    // With the offsets zeroed below, the rect is exactly the span between these anchors, so
    // authored values in these four fields are overwritten on each call.
    rt->anchor_min = a.min;
    rt->anchor_max = a.max;
    rt->anchored_position = Vec2(0);
    rt->size_delta = Vec2(0);
}

}  // namespace engine
