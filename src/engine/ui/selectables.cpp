/*
 * Turns presses, drags and releases into state colours, slider values, toggle states and
 * callbacks. The base control keeps the pressed flag and the tint, then hands over to the press
 * and click overrides of the derived control. A real change of a slider or toggle updates the
 * visuals first, then runs the click list, then the listeners in the order added. Colours, slider
 * rects and check marks are also refreshed in every late frame, so fields written directly show up
 * without a setter call.
 */
#include "engine/ui/selectables.h"

#include <cmath>

#include "engine/math.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

void Selectable::on_enable() {
    // A graphic that was set by hand or loaded is kept; the object's own is only the fallback.
    if (!target_graphic) target_graphic = get_component<Graphic>();
    apply_state_color();
}

// Clearing the flag keeps a control that is disabled in mid-press from coming back in its pressed
// colour.
void Selectable::on_disable() {
    pressed_ = false;
    if (Graphic* g = target_graphic.get()) g->tint = Color{};
}

void Selectable::apply_state_color() {
    if (Graphic* g = target_graphic.get())
        g->tint = !interactable ? disabled_color : pressed_ ? pressed_color : normal_color;
}

void Selectable::pointer_press(const PointerEvent& e) {
    pressed_ = true;
    apply_state_color();
    press(e);
}

// The flag and colour are settled before the click runs, so handlers already find is_pressed()
// false.
void Selectable::pointer_release(bool clicked) {
    pressed_ = false;
    apply_state_color();
    if (clicked) click();
}

// ---------------------------------------------------------------- Button

void Button::click() {
    invoke_click_list(world(), on_click);
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The copy keeps the running function alive if the vector reallocates.
        const auto listener = listeners_[i];  // it may add listeners
        listener();
    }
}

void Button::describe(Describe<Button>& d) {
    describe_selectable(d);
    d.field("on_click", &Button::on_click);
}

// ---------------------------------------------------------------- Slider

float Slider::clamped(float v) const {
    // Sorted, so a slider whose min_value is above its max_value still clamps to a valid range.
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    // NaN and both infinities become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

float Slider::normalized_value() const { return inverse_lerp(min_value, max_value, value); }

void Slider::set_value_without_notify(float v) {
    value = clamped(v);
    update_visuals();
}

void Slider::set_value(float v) {
    const float next = clamped(v);
    // Compared after clamping, so dragging on past the end of the track raises nothing more.
    if (next == value) return;
    set_value_without_notify(next);
    const Value arg = value;
    invoke_click_list(world(), on_value_changed, &arg);
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const auto listener = listeners_[i];
        listener(value);
    }
}

// Example: RightToLeft, 200 wide, range 0 to 10. A pointer 50 from the left edge gives t = 0.25,
// flipped to 0.75, so the value is 7.5, or 8 with whole_numbers.
void Slider::set_from_pointer(Vec2 screen) {
    const auto* rt = get_component<RectTransform>();
    if (!rt) return;
    const UiLayout l = rt->layout();
    const Vec2 p = l.to_local(screen);
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float extent = horizontal ? l.local.width : l.local.height;
    // Guards the division below against a rect with no size.
    if (!(extent > 0)) return;
    float t = clamp01(horizontal ? (p.x - l.local.x) / extent : (p.y - l.local.y) / extent);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    set_value(lerp_unclamped(min_value, max_value, t));
}

// Only the anchors on the slider's axis are written. At t = 0.75 a reversed fill spans 0.25 to 1
// and the handle sits at 0.25; otherwise the fill spans 0 to 0.75.
void Slider::update_visuals() {
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float t = normalized_value();
    if (RectTransform* fill = fill_rect.get()) {
        fill->anchor_min[axis] = reversed ? 1 - t : 0;
        fill->anchor_max[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handle_rect.get())
        handle->anchor_min[axis] = handle->anchor_max[axis] = reversed ? 1 - t : t;
}

void Slider::on_enable() {
    Selectable::on_enable();
    update_visuals();
}

void Slider::on_late_frame() {
    Selectable::on_late_frame();
    update_visuals();
}

void Slider::describe(Describe<Slider>& d) {
    describe_selectable(d);
    d.field("fill_rect", &Slider::fill_rect)
        .field("handle_rect", &Slider::handle_rect)
        .field("direction", &Slider::direction)
        .field("min_value", &Slider::min_value)
        .field("max_value", &Slider::max_value)
        .field("value", &Slider::value)
        .field("whole_numbers", &Slider::whole_numbers)
        .field("on_value_changed", &Slider::on_value_changed);
}

// ---------------------------------------------------------------- Toggle

void Toggle::set_is_on(bool on) {
    if (on == is_on) return;
    is_on = on;
    show_mark();
    // The others go off, and tell their own listeners, before this toggle announces that it is on.
    // Those calls pass false and so skip this block, which keeps the recursion from scanning the
    // group again.
    if (on && group) {
        std::vector<Toggle*> toggles;
        world().find_components(toggles);
        for (Toggle* other : toggles)
            if (other != this && other->is_on && other->group == group) other->set_is_on(false);
    }
    const Value arg = on;
    invoke_click_list(world(), on_value_changed, &arg);
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const auto listener = listeners_[i];
        listener(on);
    }
}

// The group's rule binds clicks only: set_is_on(false) from code can still leave a group with none
// on.
void Toggle::click() {
    // In a group that must keep one on, the one that is on stays on.
    if (is_on && group && !group->allow_switch_off) return;
    set_is_on(!is_on);
}

void Toggle::show_mark() {
    if (Graphic* mark = graphic.get()) mark->hidden = !is_on;
}

void Toggle::on_enable() {
    Selectable::on_enable();
    show_mark();
}

void Toggle::on_late_frame() {
    Selectable::on_late_frame();
    show_mark();
}

void Toggle::describe(Describe<Toggle>& d) {
    describe_selectable(d);
    d.field("is_on", &Toggle::is_on)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group)
        .field("on_value_changed", &Toggle::on_value_changed);
}

}  // namespace engine
