// Raw events to key, mouse, touch and controller state.
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
constexpr double kTapInterval = 0.5;   // seconds between taps that count up
constexpr float kTapRadiusInches = 0.25f;
bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// ---------------------------------------------------------------- names

int Input::NamedButtons::find(std::string_view name) const {
    auto it = ids_.find(name);
    return it == ids_.end() ? -1 : it->second;
}

// Ids run from 0 in order of first use and index names_ and states_ alike, so the two must grow
// together.
int Input::NamedButtons::intern(std::string_view name) {
    if (int id = find(name); id >= 0) return id;
    const int id = static_cast<int>(states_.size());
    auto [it, inserted] = ids_.emplace(std::string(name), id);
    names_.push_back(it->first);  // map keys do not move
    states_.emplace_back();
    return id;
}

// Null for an id out of range. The -1 of a failed find thus reads as "no such button", and the
// focus-loss loop in apply stops at the first null.
Input::ButtonState* Input::NamedButtons::state(int id) {
    return id >= 0 && static_cast<size_t>(id) < states_.size() ? &states_[static_cast<size_t>(id)] : nullptr;
}
const Input::ButtonState* Input::NamedButtons::state(int id) const {
    return id >= 0 && static_cast<size_t>(id) < states_.size() ? &states_[static_cast<size_t>(id)] : nullptr;
}

// ---------------------------------------------------------------- the backend

Input::Input() {
    pending_.reserve(64);
    changes_.reserve(64);
    touches_.reserve(16);
    raw_fingers_.reserve(16);
    define_defaults();
}

Vec2 Input::touch_pixels(Vec2 unit) const {
    return unit * Vec2(static_cast<float>(screen_w_), static_cast<float>(screen_h_));
}

// Maps the platform's touch id to the smallest free finger number. A lifted finger can still sit
// in touches_ while its end is shown, so its number stays taken: with 0 and 1 down, lifting 0 and
// landing another before the next advance gives 2.
int Input::finger_for(int64_t raw, bool allocate) {
    for (const RawFinger& f : raw_fingers_)
        if (f.raw == raw) return f.finger;
    if (!allocate) return -1;
    int finger = 0;
    auto used = [&](int id) {
        for (const RawFinger& f : raw_fingers_)
            if (f.finger == id) return true;
        for (const TouchSlot& s : touches_)
            if (s.touch.finger_id == id) return true;
        return false;
    };
    while (used(finger)) ++finger;
    raw_fingers_.push_back({raw, finger});
    return finger;
}

// Translates a platform event into a Pending entry; button, pointer and axis state changes only
// when advance applies the queue. Names and raw touch ids become small numbers here, so apply
// deals with indexes only.
void Input::push(const InputEvent& e) {
    using T = InputEvent::Type;
    using K = Pending::Kind;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            if (e.repeat || e.name.empty()) return;
            queue({e.type == T::KeyDown ? K::KeyDown : K::KeyUp, keys_.intern(e.name)});
            return;
        // SDL also reports touches as a mouse; we simulate that ourselves.
        case T::MouseMove:
            if (!e.from_touch) queue({K::MouseMove, 0, e.position, e.delta, 0, true});
            return;
        case T::MouseDown:
        case T::MouseUp:
            if (!e.from_touch && e.button >= 0 && e.button < static_cast<int>(mouse_buttons_.size()))
                queue({e.type == T::MouseDown ? K::MouseDown : K::MouseUp, e.button, e.position});
            return;
        case T::MouseWheel:
            if (!e.from_touch) queue({K::Wheel, 0, {}, e.delta});
            return;
        case T::TouchDown:
            queue({K::TouchDown, finger_for(e.id, true), touch_pixels(e.position)});
            return;
        case T::TouchMove:
        case T::TouchUp: {
            // A raw id is known only from its TouchDown, so moves and lifts of a finger that never
            // landed here, or was forgotten on focus loss, are dropped.
            const int finger = finger_for(e.id, false);
            if (finger < 0) return;
            queue({e.type == T::TouchMove ? K::TouchMove : K::TouchUp, finger, touch_pixels(e.position)});
            // Forgotten as soon as the lift is queued, so a raw id that the platform uses again
            // counts as a new finger.
            if (e.type == T::TouchUp)
                std::erase_if(raw_fingers_, [&](const RawFinger& f) { return f.raw == e.id; });
            return;
        }
        case T::ControllerAxis:
            if (int axis = controller_axis_index(e.name); axis >= 0) queue({K::ControllerAxis, axis, {}, {}, e.value});
            return;
        case T::ControllerButtonDown:
        case T::ControllerButtonUp:
            if (!e.name.empty())
                queue({e.type == T::ControllerButtonDown ? K::ControllerDown : K::ControllerUp,
                       controller_buttons_.intern(e.name)});
            return;
        case T::ControllerRemoved:
            queue({K::ControllerGone});
            return;
        case T::WindowResized:
            // Takes effect at once, not through the queue: touches pushed after it are scaled to
            // pixels with the new size.
            set_screen_size(e.width, e.height);
            return;
        case T::FocusLost:
            queue({K::FocusLost});
            return;
        default:
            return;
    }
}

// Starts a new input frame. The counter goes up first because set_button stamps with it. The last
// frame's changes and deltas are cleared next, and begin_touches rolls the touches over before new
// events can alter their phases. The queue is then applied in arrival order, and the axes come
// last so that they see the final state.
void Input::advance(float unscaled_dt, double now) {
    ++frame_;
    changes_.clear();
    mouse_delta_ = Vec2(0);
    wheel_ = Vec2(0);
    begin_touches();
    // apply must not queue anything, since growing pending_ could move the entries under this
    // loop; focus loss therefore calls apply and apply_touch directly.
    for (const Pending& p : pending_) apply(p, now);
    pending_.clear();
    update_axes(std::clamp(unscaled_dt, 0.0f, Time::max_frame_time));
}

// Stamps a frame only on a real change, so pressing a held button again does not count as a new
// press. A press and release within one frame leave both stamps at that frame with held false, so
// a quick tap still leaves its trace.
void Input::set_button(ButtonState& s, bool held) {
    if (s.held == held) return;
    s.held = held;
    (held ? s.down_frame : s.up_frame) = frame_;
}

void Input::apply(const Pending& p, double now) {
    using K = Pending::Kind;
    using C = InputChange::Kind;
    switch (p.kind) {
        case K::KeyDown:
        case K::KeyUp: {
            ButtonState* s = keys_.state(p.id);
            const bool down = p.kind == K::KeyDown;
            // Leaving before the count changes keeps held_keys_ equal to the number of keys held,
            // even when a press or release comes twice.
            if (!s || s->held == down) return;
            set_button(*s, down);
            held_keys_ += down ? 1 : -1;
            changes_.push_back({down ? C::KeyDown : C::KeyUp, p.id, keys_.name(p.id), mouse_position_});
            return;
        }
        case K::MouseMove: {
            // Events from push bring their own delta. move_mouse brings none, so it is measured
            // from the last position: (10, 10) to (30, 10) gives (20, 0).
            const Vec2 delta = p.has_delta ? p.delta : p.position - mouse_position_;
            mouse_position_ = p.position;
            // Adds up over the frame: moves of (3, 0) and (-1, 0) leave (2, 0) here, while
            // changes_ keeps both.
            mouse_delta_ += delta;
            changes_.push_back({C::MouseMove, 0, {}, mouse_position_, delta});
            return;
        }
        case K::MouseDown:
        case K::MouseUp: {
            if (p.id < 0 || p.id >= static_cast<int>(mouse_buttons_.size())) return;
            ButtonState& s = mouse_buttons_[static_cast<size_t>(p.id)];
            const bool down = p.kind == K::MouseDown;
            if (s.held == down) return;
            // press_mouse and release_mouse carry no position and act where the mouse already is.
            if (p.has_position) mouse_position_ = p.position;
            set_button(s, down);
            changes_.push_back({down ? C::MouseDown : C::MouseUp, p.id, {}, mouse_position_});
            return;
        }
        case K::Wheel:
            wheel_ += p.delta;
            changes_.push_back({C::Wheel, 0, {}, mouse_position_, p.delta});
            return;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
        case K::TouchCancel:
            apply_touch(p, now);
            return;
        case K::ControllerAxis:
            // Clamping would let a NaN through, so a value that is not finite reads as a centred
            // stick.
            if (p.id >= 0 && p.id < static_cast<int>(controller_axes_.size()))
                controller_axes_[static_cast<size_t>(p.id)] =
                    std::isfinite(p.value) ? std::clamp(p.value, -1.0f, 1.0f) : 0.0f;
            return;
        case K::ControllerDown:
        case K::ControllerUp:
            if (ButtonState* s = controller_buttons_.state(p.id)) set_button(*s, p.kind == K::ControllerDown);
            return;
        case K::ControllerGone:
            release_controller();
            return;
        case K::FocusLost:
            // Nothing stays held while the window is away.
            for (int id = 0; ButtonState* s = keys_.state(id); ++id)
                if (s->held) apply({K::KeyUp, id}, now);
            // Buttons that are not held are ignored by apply, so all can be sent up without a
            // test. Going through apply also records each release in changes_.
            for (int b = 0; b < static_cast<int>(mouse_buttons_.size()); ++b)
                apply({K::MouseUp, b, mouse_position_}, now);
            release_controller();
            // Cancelled touches stay in touches_ so that this frame can show the phase; one that
            // landed in this same frame shows it in the next.
            for (size_t i = 0; i < touches_.size(); ++i)
                apply_touch({K::TouchCancel, touches_[i].touch.finger_id}, now);
            // Fingers still on the screen must land anew before their events count again.
            raw_fingers_.clear();
            return;
    }
}

// An unplugged controller sends no last "centred" or "released": its sticks would stay
// deflected and its buttons held.
void Input::release_controller() {
    for (ButtonState& s : controller_buttons_.states()) set_button(s, false);
    controller_axes_.fill(0);
}

// ---------------------------------------------------------------- touches

Input::TouchSlot* Input::find_touch(int finger) {
    // Passes over touches that have ended or are waiting to show their end, so a new touch with
    // the same finger number gets its own slot.
    for (TouchSlot& s : touches_)
        if (s.touch.finger_id == finger && !ended(s.touch.phase) && !s.end_pending) return &s;
    return nullptr;
}

// Rolls the touches into the new frame. Those that ended have had their frame and go, which must
// happen before delayed ends are set below, or these would vanish unseen. A touch that lands and
// lifts in frame 5 is Began in 5, Ended in 6 and erased in 7. The rest are Stationary until a move
// arrives.
void Input::begin_touches() {
    std::erase_if(touches_, [](const TouchSlot& s) { return ended(s.touch.phase); });
    for (TouchSlot& s : touches_) {
        s.touch.delta_position = Vec2(0);
        if (!s.end_pending) {
            s.touch.phase = TouchPhase::Stationary;
            continue;
        }
        s.end_pending = false;
        s.touch.phase = s.end_phase;
        changes_.push_back({s.end_phase == TouchPhase::Ended ? InputChange::Kind::TouchEnded
                                                             : InputChange::Kind::TouchCanceled,
                            s.touch.finger_id, {}, s.touch.position});
        // The simulated mouse-up waits along with the touch's end, so the left button stays held
        // through the frame of the landing.
        simulate_mouse(s.touch, s.end_phase, Vec2(0));
    }
}

// The mouse moves by the finger's own motion (none as it lands or lifts): measured from the
// mouse's last position, a real pointer's move in between would turn the finger's next move
// into a jump.
void Input::simulate_mouse(const Touch& t, TouchPhase phase, Vec2 delta) {
    if (!simulate_mouse_with_touches) return;
    // The first finger to land while the mouse is free takes it. Others are ignored until it ends,
    // and one already down does not inherit the mouse, as only a landing claims it.
    if (phase == TouchPhase::Began && mouse_finger_ < 0) mouse_finger_ = t.finger_id;
    if (mouse_finger_ != t.finger_id) return;
    using C = InputChange::Kind;
    mouse_position_ = t.position;
    mouse_delta_ += delta;
    ButtonState& left = mouse_buttons_[0];
    if (phase == TouchPhase::Began) {
        set_button(left, true);
        changes_.push_back({C::MouseDown, 0, {}, t.position, {}, true});
    } else if (phase == TouchPhase::Moved) {
        changes_.push_back({C::MouseMove, 0, {}, t.position, delta, true});
    } else if (ended(phase)) {
        set_button(left, false);
        changes_.push_back({C::MouseUp, 0, {}, t.position, {}, true});
        mouse_finger_ = -1;
    }
}

// Carries out one touch event. A landing adds a slot; a move or an end needs a live slot and is
// otherwise ignored. Each step is recorded in changes_ and passed to simulate_mouse, except an end
// that has to wait for the next frame.
void Input::apply_touch(const Pending& p, double now) {
    using K = Pending::Kind;
    using C = InputChange::Kind;
    TouchSlot* slot = find_touch(p.id);
    if (p.kind == K::TouchDown) {
        if (slot) return;  // already down
        const float radius = kTapRadiusInches * dpi_;
        // Timed from the last lift to this landing. After a lift at 1.0 s, landing at 1.4 s counts
        // up if it is near enough; at 160 dpi that means within 40 pixels. Otherwise the count
        // restarts at 1.
        const bool repeat_tap = now - last_tap_time_ <= kTapInterval &&
                                glm::length(p.position - last_tap_position_) <= radius;
        TouchSlot s;
        s.touch = {p.id, p.position, Vec2(0), 0.0f, TouchPhase::Began, repeat_tap ? last_tap_count_ + 1 : 1};
        s.last_change = now;
        touches_.push_back(s);
        changes_.push_back({C::TouchBegan, p.id, {}, p.position});
        simulate_mouse(s.touch, TouchPhase::Began, Vec2(0));
        return;
    }
    if (!slot) return;
    Touch& t = slot->touch;
    t.delta_time = static_cast<float>(now - slot->last_change);
    slot->last_change = now;
    if (p.kind == K::TouchMove) {
        const Vec2 delta = p.position - t.position;
        t.position = p.position;
        t.delta_position += delta;
        // A touch that moves in the frame it landed stays Began, so the landing is not hidden; the
        // motion still shows in delta_position.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        changes_.push_back({C::TouchMoved, p.id, {}, t.position, delta});
        simulate_mouse(t, TouchPhase::Moved, delta);
        return;
    }
    const TouchPhase end = p.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    // A cancelled touch is no tap, so it leaves the count and the time of the last one alone.
    if (end == TouchPhase::Ended) {
        last_tap_time_ = now;
        last_tap_position_ = t.position;
        last_tap_count_ = t.tap_count;
    }
    // Nothing is recorded yet: begin_touches sets the phase, adds the change and releases the
    // simulated mouse in the next advance.
    if (t.phase == TouchPhase::Began) {
        // Let the frame see it begin; it ends in the next one.
        slot->end_pending = true;
        slot->end_phase = end;
        return;
    }
    t.phase = end;
    changes_.push_back({end == TouchPhase::Ended ? C::TouchEnded : C::TouchCanceled, p.id, {}, t.position});
    simulate_mouse(t, end, Vec2(0));
}

// Takes a place in the list, not a finger number. Touches that ended this frame are still
// included. The reference points into touches_, so do not keep it past the next advance.
const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touch_count()) throw std::out_of_range("no touch " + std::to_string(index));
    return touches_[static_cast<size_t>(index)].touch;
}

// ---------------------------------------------------------------- keys, mouse, screen

bool Input::get_key(std::string_view name) const {
    // Uses find, not intern, so asking about a name that was never seen adds nothing and answers
    // false.
    const ButtonState* s = keys_.state(keys_.find(name));
    return s && s->held;
}
bool Input::get_key_down(std::string_view name) const {
    const ButtonState* s = keys_.state(keys_.find(name));
    return s && is_down(*s);
}
bool Input::get_key_up(std::string_view name) const {
    const ButtonState* s = keys_.state(keys_.find(name));
    return s && is_up(*s);
}

bool Input::get_mouse_button(int b) const {
    return b >= 0 && b < static_cast<int>(mouse_buttons_.size()) && mouse_buttons_[static_cast<size_t>(b)].held;
}
bool Input::get_mouse_button_down(int b) const {
    return b >= 0 && b < static_cast<int>(mouse_buttons_.size()) && is_down(mouse_buttons_[static_cast<size_t>(b)]);
}
bool Input::get_mouse_button_up(int b) const {
    return b >= 0 && b < static_cast<int>(mouse_buttons_.size()) && is_up(mouse_buttons_[static_cast<size_t>(b)]);
}

// Sizes stay at least 1, so a 0 by 0 window counts as 1 by 1 and code dividing by the size does
// not meet a zero.
void Input::set_screen_size(int width, int height) {
    screen_w_ = std::max(width, 1);
    screen_h_ = std::max(height, 1);
}

Rect Input::safe_area() const {
    return safe_area_.value_or(Rect{0, 0, static_cast<float>(screen_w_), static_cast<float>(screen_h_)});
}

// ---------------------------------------------------------------- scripting

void Input::press_key(std::string_view name) { queue({Pending::Kind::KeyDown, keys_.intern(name)}); }
// Like the other scripted calls here, this only queues: the state changes in the next advance, in
// call order with the real events.
void Input::release_key(std::string_view name) { queue({Pending::Kind::KeyUp, keys_.intern(name)}); }
void Input::move_mouse(Vec2 position) { queue({Pending::Kind::MouseMove, 0, position}); }
void Input::press_mouse(int button) { queue({Pending::Kind::MouseDown, button, {}, {}, 0, false, false}); }
void Input::release_mouse(int button) { queue({Pending::Kind::MouseUp, button, {}, {}, 0, false, false}); }
void Input::scroll_mouse(Vec2 steps) { queue({Pending::Kind::Wheel, 0, {}, steps}); }
// Takes a finger number and pixels directly, bypassing finger_for and the scaling to the screen.
// Landing a finger that is already down is ignored.
void Input::touch_down(int finger, Vec2 position) { queue({Pending::Kind::TouchDown, finger, position}); }
void Input::touch_move(int finger, Vec2 position) { queue({Pending::Kind::TouchMove, finger, position}); }
// Needs no position, as a touch ends where it last was; apply_touch does not read one for real
// lifts either.
void Input::touch_up(int finger) { queue({Pending::Kind::TouchUp, finger}); }
void Input::touch_cancel(int finger) { queue({Pending::Kind::TouchCancel, finger}); }
void Input::set_controller_axis(std::string_view name, float value) {
    // An unknown axis name is dropped, whereas an unknown button name below gets a new id.
    if (int axis = controller_axis_index(name); axis >= 0) queue({Pending::Kind::ControllerAxis, axis, {}, {}, value});
}
void Input::press_controller_button(std::string_view name) {
    queue({Pending::Kind::ControllerDown, controller_buttons_.intern(name)});
}
void Input::release_controller_button(std::string_view name) {
    queue({Pending::Kind::ControllerUp, controller_buttons_.intern(name)});
}

// Unscaled and real time keep the axes and the tap interval at their normal pace when game time is
// slowed or stopped.
void InputSystem::on_input(World& world) {
    input_.advance(world.time().unscaled_delta(), world.time().real_time());
}

}  // namespace engine
