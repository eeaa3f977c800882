/*
 * Runs an immediate-mode GUI: each frame the world's GUI hooks are called in a Layout pass, then
 * in one pass for each input change that matters, and last in a Repaint pass. GuiSystem turns
 * input into events and Gui answers them. Buttons are numbered by call order within a pass, so
 * hooks must issue them in the same order for a press to meet its release. Drawing calls record
 * commands only during Repaint, and end_pass then attaches their text and orders them by depth.
 */
#include "engine/gui/gui.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

namespace {
GuiStyle with_alignment(TextAnchor a) {
    GuiStyle s;
    s.alignment = a;
    return s;
}
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Gui::Gui() {
    draw_list_.reserve(64);
    text_spans_.reserve(64);
    text_pool_.reserve(1024);
}

void Gui::rotate_around_pivot(float degrees, Vec2 pivot) {
    matrix = translation_2d(pivot) * rotation_2d(degrees) * translation_2d(-pivot) * matrix;
}

void Gui::scale_around_pivot(Vec2 scale, Vec2 pivot) {
    // The factors apply from right to left, so the pivot is in the space the current matrix maps
    // to. With scale 2 and pivot x 10, a point at x 15 goes to 5, then 10, then 20.
    matrix = translation_2d(pivot) * scale_2d(scale) * translation_2d(-pivot) * matrix;
}

// ---------------------------------------------------------------- passes

void Gui::begin_frame(int screen_width, int screen_height) {
    screen_w_ = std::max(screen_width, 1);
    screen_h_ = std::max(screen_height, 1);
    passes_ = 0;
}

void Gui::begin_pass(const GuiEvent& e) {
    event_ = e;
    // Hooks may change colour, matrix and depth, so each pass starts from defaults. hot_control_
    // is left alone because a press has to last until its release, often several frames later.
    event_.used = false;
    color = Color{};
    matrix = Mat3(1.0f);
    depth = 0;
    next_control_ = 0;
    ++passes_;
    // Only a repaint empties the lists, so the last recorded commands stay available through the
    // layout and input passes.
    if (repainting()) {
        draw_list_.clear();
        text_spans_.clear();
        text_pool_.clear();
    }
}

void Gui::end_pass() {
    // A release nobody claimed (its control is gone) frees the press.
    if (event_.type == GuiEventType::MouseUp) hot_control_ = 0;
    if (!repainting()) return;
    // Spans match commands by index, so the views must be set before the sort below moves the
    // commands.
    for (size_t i = 0; i < draw_list_.size(); ++i)
        draw_list_[i].text = std::string_view(text_pool_).substr(text_spans_[i].first, text_spans_[i].second);
    const bool layered = std::any_of(draw_list_.begin(), draw_list_.end(),
                                     [&](const GuiDrawCommand& c) { return c.depth != draw_list_.front().depth; });
    if (layered)
        std::sort(draw_list_.begin(), draw_list_.end(), [](const GuiDrawCommand& a, const GuiDrawCommand& b) {
            // Larger depths come first. The sequence keeps call order among equals, which
            // std::sort does not promise: depths 0, 5, 0 end up as commands 1, 0, 2.
            return a.depth != b.depth ? a.depth > b.depth : a.sequence < b.sequence;
        });
}

void Gui::end_frame() { passes_last_frame_ = passes_; }

// ---------------------------------------------------------------- drawing

GuiDrawCommand& Gui::record(GuiDrawCommand::Kind kind, const Rect& r, std::string_view text, const GuiStyle& style) {
    // The reference holds only until the next command may reallocate the list, so callers fill in
    // their remaining fields at once.
    GuiDrawCommand& c = draw_list_.emplace_back();
    c.kind = kind;
    c.rect = r;
    c.matrix = matrix;
    c.placed = place_rect(matrix, r, Vec2(0.5f));
    c.color = color;
    c.style = style;
    c.depth = depth;
    c.sequence = static_cast<uint32_t>(draw_list_.size() - 1);
    // Views into the pool are made once the pass ends and the pool stops growing.
    text_spans_.emplace_back(static_cast<uint32_t>(text_pool_.size()), static_cast<uint32_t>(text.size()));
    text_pool_.append(text);
    return c;
}

void Gui::draw_texture(const Rect& r, const render::TextureRef& texture, ScaleMode mode, float image_aspect) {
    if (!repainting()) return;
    float aspect = image_aspect;
    // A positive image_aspect wins over the texture's own size. If neither gives a ratio, aspect
    // stays at or below zero and the image is stretched.
    if (!(aspect > 0) && texture && texture->width > 0 && texture->height > 0)
        aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
    Rect shown = r;
    Vec4 uv(0, 0, 1, 1);
    if (aspect > 0 && r.width > 0 && r.height > 0 && mode != ScaleMode::StretchToFill) {
        const float rect_aspect = r.width / r.height;
        const bool wider = rect_aspect > aspect;
        // For a 200 by 100 rect and a square image, rect_aspect 2 exceeds 1, so the image is shown
        // 100 wide and shifted right by 50.
        if (mode == ScaleMode::ScaleToFit) {
            // Letterboxed: the whole image, centred.
            if (wider) shown = {r.x + (r.width - r.height * aspect) * 0.5f, r.y, r.height * aspect, r.height};
            else shown = {r.x, r.y + (r.height - r.width / aspect) * 0.5f, r.width, r.width / aspect};
        } else {
            // Cropped: the rect filled, the image's middle shown.
            const float f = wider ? aspect / rect_aspect : rect_aspect / aspect;
            // With the same numbers f is 0.5, so the full width is shown and v runs from 0.25 to
            // 0.75.
            if (wider) uv = Vec4(0, (1 - f) * 0.5f, 1, (1 + f) * 0.5f);
            else uv = Vec4((1 - f) * 0.5f, 0, (1 + f) * 0.5f, 1);
        }
    }
    GuiDrawCommand& c = record(GuiDrawCommand::Kind::Texture, shown, {}, {});
    c.texture = texture;
    c.uv = uv;
}

void Gui::draw_texture(const Rect& r, const render::TextureRef& texture, Color tint, ScaleMode mode) {
    const Color saved = color;
    // record() reads the current colour, so the tint is multiplied in for this one call and then
    // undone.
    color = times(color, tint);
    draw_texture(r, texture, mode);
    color = saved;
}

void Gui::draw_texture_with_tex_coords(const Rect& r, const render::TextureRef& texture, const Rect& uv) {
    if (!repainting()) return;
    GuiDrawCommand& c = record(GuiDrawCommand::Kind::Texture, r, {}, {});
    c.texture = texture;
    c.uv = Vec4(uv.x, uv.y, uv.x_max(), uv.y_max());
}

void Gui::box(const Rect& r, std::string_view text) {
    if (repainting()) record(GuiDrawCommand::Kind::Box, r, text, with_alignment(TextAnchor::UpperCenter));
}

void Gui::label(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (repainting()) record(GuiDrawCommand::Kind::Label, r, text, style);
}

bool Gui::mouse_in(const Rect& r) const {
    Mat3 inverse;
    // The mouse is taken back into the rect's own space, so rotated and scaled controls are hit
    // where they appear. A matrix without an inverse hits nothing.
    return inverse_2d(matrix, inverse) && r.contains(transform_point(inverse, event_.mouse_position));
}

bool Gui::button(const Rect& r, std::string_view text) {
    // The number is taken before the event is looked at, so it advances equally in every kind of
    // pass. Numbers start at 1, leaving 0 for no pressed control.
    const int id = ++next_control_;
    switch (event_.type) {
        case GuiEventType::MouseDown:
            if (!event_.used && event_.button == 0 && mouse_in(r)) {
                hot_control_ = id;
                event_.use();
            }
            return false;
        case GuiEventType::MouseUp:
            // Only the button that took the press answers the release. It uses up the event even
            // when the mouse has moved off, but then returns false, so dragging away cancels the
            // click.
            if (hot_control_ != id || event_.used) return false;
            hot_control_ = 0;
            event_.use();
            return mouse_in(r);
        case GuiEventType::Repaint:
            record(GuiDrawCommand::Kind::Button, r, text, with_alignment(TextAnchor::MiddleCenter)).pressed =
                hot_control_ == id;
            return false;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- the system

void GuiSystem::pass(World& world, const GuiEvent& e) {
    gui_.begin_pass(e);
    world.run_gui_hooks(gui_);
    gui_.end_pass();
}

void GuiSystem::gui(World& world) {
    using C = InputChange::Kind;
    gui_.begin_frame(input_.screen_width(), input_.screen_height());
    GuiEvent e;
    // One event object serves the whole frame, so the latest mouse position carries over into
    // later key events and the repaint.
    e.mouse_position = input_.mouse_position();
    e.type = GuiEventType::Layout;
    pass(world, e);

    // The mouse, and one finger acting as the mouse; touch-made mouse changes are
    // skipped, as the touches themselves come through.
    for (const InputChange& c : input_.changes()) {
        e.delta = Vec2(0);
        e.key = {};
        e.button = 0;
        const bool touch = c.kind == C::TouchBegan || c.kind == C::TouchMoved || c.kind == C::TouchEnded ||
                           c.kind == C::TouchCanceled;
        if (touch) {
            // The first finger down is followed, across frames if need be, until it ends or is
            // cancelled; other fingers are skipped meanwhile.
            if (c.kind == C::TouchBegan && finger_ < 0) finger_ = c.id;
            if (c.id != finger_) continue;
            e.mouse_position = c.position;
            e.type = c.kind == C::TouchBegan   ? GuiEventType::MouseDown
                     : c.kind == C::TouchMoved ? GuiEventType::MouseDrag
                                               : GuiEventType::MouseUp;
            e.delta = c.kind == C::TouchMoved ? c.delta : Vec2(0);
            if (e.type == GuiEventType::MouseUp) finger_ = -1;
            pass(world, e);
            continue;
        }
        if (c.from_touch) continue;
        // Ids outside 0 to 7 give an empty bit, which leaves the held mask unchanged and avoids an
        // invalid shift. Button 2 gives 4.
        const int bit = c.id >= 0 && c.id < 8 ? 1 << c.id : 0;
        switch (c.kind) {
            case C::KeyDown:
            case C::KeyUp:
                e.type = c.kind == C::KeyDown ? GuiEventType::KeyDown : GuiEventType::KeyUp;
                e.key = c.key;
                break;
            case C::MouseDown:
            case C::MouseUp:
                held_buttons_ = c.kind == C::MouseDown ? held_buttons_ | bit : held_buttons_ & ~bit;
                e.type = c.kind == C::MouseDown ? GuiEventType::MouseDown : GuiEventType::MouseUp;
                e.mouse_position = c.position;
                e.button = c.id;
                break;
            case C::MouseMove:
                e.mouse_position = c.position;
                // With no button held, a move updates the position but runs no pass.
                if (held_buttons_ == 0) continue;
                e.type = GuiEventType::MouseDrag;
                e.delta = c.delta;
                break;
            case C::Wheel:
                e.type = GuiEventType::ScrollWheel;
                e.delta = c.delta;
                break;
            default:
                continue;
        }
        pass(world, e);
    }

    // Repaint comes after all input, so what is drawn reflects this frame's presses and releases.
    e.type = GuiEventType::Repaint;
    e.delta = Vec2(0);
    e.key = {};
    pass(world, e);
    gui_.end_frame();
}

}  // namespace engine
