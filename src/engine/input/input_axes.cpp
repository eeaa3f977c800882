// Named axes and buttons over keys, mouse, touches and the controller.
#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/math.h"

namespace engine {

namespace {
// SDL's controller axis names, in its order.
constexpr std::string_view kControllerAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// On a tie `a` wins: stronger(0.5, -0.5) is 0.5. Callers fold their sources through it, so of two
// equal opposite values the one met first stays.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }
}  // namespace

// The position found here also indexes controller_axes_, so the table and that array must keep the
// same length and order. Names match exactly; -1 means unknown and has to be tested before
// indexing.
int Input::controller_axis_index(std::string_view name) {
    for (size_t i = 0; i < std::size(kControllerAxes); ++i)
        if (kControllerAxes[i] == name) return static_cast<int>(i);
    return -1;
}

// The order matters: define_on_foot() runs last and defines "Jump" again, which replaces the entry
// made here, so the controller's "a" ends up on it beside the space key.
void Input::define_defaults() {
    // Controller sticks report y down; the axes read up as positive.
    define_axis("Horizontal", {{{"a", "d"}, {"left", "right"}}, {"leftx"}, -1, 3, 3, 0.19f, true});
    define_axis("Vertical", {{{"s", "w"}, {"down", "up"}}, {"-lefty"}, -1, 3, 3, 0.19f, true});
    // Mouse axes multiply the frame's movement by the sensitivity and have no upper bound: 25
    // pixels to the right at 0.1 read 2.5.
    define_axis("Mouse X", {{}, {}, 0, 0.1f, 0, 0, false});
    define_axis("Mouse Y", {{}, {}, 1, 0.1f, 0, 0, false});
    define_axis("Mouse ScrollWheel", {{}, {}, 2, 0.1f, 0, 0, false});
    define_button("Fire1", {{"left ctrl"}, {0}, {}, true});
    define_button("Fire2", {{"left alt"}, {1}, {}, false});
    define_button("Fire3", {{"left cmd"}, {2}, {}, false});
    define_button("Jump", {{"space"}, {}, {}, false});
    define_button("Boost", {{"left shift"}, {}, {"rightshoulder"}, false});
    define_button("Submit", {{"return", "enter"}, {}, {"a"}, false});
    define_button("Cancel", {{"escape"}, {}, {"b"}, false});
    define_on_foot();
}

// The names the on-foot stages read. The on-screen controls feed the same names through the
// virtual input. "Fire" takes no mouse button: a touch simulates the left one, and the look
// area's finger must not shoot.
void Input::define_on_foot() {
    // Inside this function the local `button` hides the member lookup of the same name. It fixes
    // first_touch to false.
    const auto button = [this](const char* name, std::vector<std::string> keys, std::vector<int> mouse,
                               std::vector<std::string> pad) { define_button(name, {std::move(keys), std::move(mouse), std::move(pad), false}); };
    button("Left", {"a", "left"}, {}, {});
    button("Right", {"d", "right"}, {}, {});
    button("Forward", {"w", "up"}, {}, {});
    button("Back", {"s", "down"}, {}, {});
    define_axis("Joystick Move X", {{}, {"leftx"}, -1, 3, 3, 0.001f, false});
    define_axis("Joystick Move Y", {{}, {"-lefty"}, -1, 3, 3, 0.001f, false});
    define_axis("Joystick Look X", {{}, {"rightx"}, -1, 3, 3, 0.001f, false});
    define_axis("Joystick Look Y", {{}, {"-righty"}, -1, 3, 3, 0.001f, false});
    define_axis("Xbox R Trigger", {{}, {"righttrigger"}, -1, 3, 3, 0.001f, false});
    define_axis("Xbox L Trigger", {{}, {"lefttrigger"}, -1, 3, 3, 0.001f, false});
    // The d-pad reads as a sign at once: a very high sensitivity and no smoothing back.
    define_axis("Xbox Dpad X", {{}, {}, -1, 1000, 1000, 0.001f, true, {{"dpleft", "dpright"}}});
    define_axis("Xbox Dpad Y", {{}, {}, -1, 1000, 1000, 0.001f, true, {{"dpdown", "dpup"}}});
    define_axis("Mouse Scroll Wheel", {{}, {}, 2, 0.1f, 0, 0, false});
    button("Fire", {"left ctrl", "f"}, {}, {"rightshoulder"});
    button("Zoom", {"z"}, {1}, {"leftshoulder"});
    button("Reload", {"r"}, {}, {"x"});
    button("Fire Mode", {"b"}, {}, {});
    define_button("Jump", {{"space"}, {}, {"a"}, false});
    button("Crouch", {"c"}, {}, {"b"});
    button("Prone", {"x"}, {}, {});
    button("Sprint", {"left shift"}, {}, {"leftstick"});
    button("Lean Left", {"q"}, {}, {});
    button("Lean Right", {"e"}, {}, {});
    button("Use", {"g"}, {}, {"y"});
    button("Holster Weapon", {"h"}, {}, {});
    button("Drop Weapon", {"t"}, {}, {});
    button("Bullet Time", {"v"}, {}, {});
    button("Move Object", {"m"}, {}, {});
    button("Throw Object", {"n"}, {}, {});
    button("Help", {"f1"}, {}, {});
    button("Pause", {"p"}, {}, {"start"});
    button("Restart", {"f5"}, {}, {});
    button("Exit", {"f10"}, {}, {"back"});
    button("Select Next Weapon", {"]"}, {}, {"rightstick"});
    button("Select Previous Weapon", {"["}, {}, {});
    static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The temporary string behind c_str() lives until the call returns, and define_button() stores
    // its own copy of the name.
    for (int i = 0; i < 10; ++i) button(("Select Weapon " + std::string(kDigits[i])).c_str(), {kDigits[i]}, {}, {});
}

// Resolves names to ids once, so that update_axes() works on numbers. Defining an existing name
// replaces the whole axis: smoothed, analogue and virtual values start again at 0.
void Input::define_axis(std::string_view name, const AxisDefinition& d) {
    Axis a;
    for (const auto& [negative, positive] : d.keys) a.keys.emplace_back(keys_.intern(negative), keys_.intern(positive));
    for (const auto& [negative, positive] : d.controller_buttons)
        a.pad.emplace_back(controller_buttons_.intern(negative), controller_buttons_.intern(positive));
    for (std::string_view c : d.controller_axes) {
        // The '-' is cut from the view only; the definition's string stays as it is. "-lefty"
        // becomes index 1 with sign -1, so a stick value of -0.8 reads 0.8.
        const bool inverted = !c.empty() && c.front() == '-';
        if (inverted) c.remove_prefix(1);
        const int index = controller_axis_index(c);
        if (index < 0) {
            log_warning("input axis \"" + std::string(name) + "\": unknown controller axis \"" + std::string(c) + "\"");
            continue;
        }
        a.controller.emplace_back(index, inverted ? -1.0f : 1.0f);
    }
    a.mouse_axis = d.mouse_axis;
    // Negative rates are raised to 0. A negative sensitivity therefore does not invert an axis:
    // keys stop moving the smoothed value and the mouse adds nothing.
    a.sensitivity = std::max(d.sensitivity, 0.0f);
    a.gravity = std::max(d.gravity, 0.0f);
    a.dead_zone = std::max(d.dead_zone, 0.0f);
    a.snap = d.snap;
    if (auto it = axes_.find(name); it != axes_.end()) it->second = std::move(a);
    else axes_.emplace(std::string(name), std::move(a));
}

void Input::define_button(std::string_view name, const ButtonDefinition& d) {
    Button b;
    for (const std::string& k : d.keys) b.keys.push_back(keys_.intern(k));
    // Numbers outside mouse_buttons_ are dropped without a warning. any_source() indexes that
    // array unchecked and depends on this filter.
    for (int m : d.mouse_buttons)
        if (m >= 0 && m < static_cast<int>(mouse_buttons_.size())) b.mouse.push_back(m);
    for (const std::string& c : d.controller_buttons) b.controller.push_back(controller_buttons_.intern(c));
    b.first_touch = d.first_touch;
    if (auto it = buttons_.find(name); it != buttons_.end()) it->second = std::move(b);
    else buttons_.emplace(std::string(name), std::move(b));
}

// An unknown name creates an axis with default settings, so an on-screen control can feed a name
// that nothing defined, and reading it gives no warning. A later define_axis() of that name
// discards the value.
void Input::set_axis_raw(std::string_view name, float value) {
    // std::clamp would let NaN through, so it is caught first. Infinity also becomes 0 here, not
    // 1.
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -1.0f, 1.0f);
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.virtual_value = value;
    // Makes the value readable before update_axes() runs again. Until then it can only strengthen
    // the reading: going from 1 to 0.2 still reads 1, and the next update starts afresh from
    // virtual_value.
    it->second.analogue = stronger(it->second.analogue, std::abs(value) < it->second.dead_zone ? 0.0f : value);
}

// Clears results, not sources: a key or stick still held counts again at the next update_axes(),
// the key ramping up from 0.
void Input::reset_input_axes() {
    for (auto& [name, a] : axes_) a.digital = a.smoothed = a.analogue = a.virtual_value = 0;
}

// Recomputes each axis from the current state; of the old values only smoothed and virtual_value
// carry over. Digital and analogue results are stored apart so that get_axis() and get_axis_raw()
// can combine them differently.
void Input::update_axes(float dt) {
    auto held = [&](int key) {
        const ButtonState* s = keys_.state(key);
        return s && s->held ? 1.0f : 0.0f;
    };
    auto pad_held = [&](int button) {
        const ButtonState* s = controller_buttons_.state(button);
        return s && s->held ? 1.0f : 0.0f;
    };
    for (auto& [name, a] : axes_) {
        float digital = 0;
        // Both keys of a pair cancel out, 1 - 1 = 0. Across pairs the first wins a tie: with "a"
        // and "right" held, "Horizontal" meets -1, then 1, and stays at -1.
        for (const auto& [negative, positive] : a.keys) digital = stronger(digital, held(positive) - held(negative));
        for (const auto& [negative, positive] : a.pad) digital = stronger(digital, pad_held(positive) - pad_held(negative));
        float analogue = a.virtual_value;
        for (const auto& [index, sign] : a.controller)
            analogue = stronger(analogue, controller_axes_[static_cast<size_t>(index)] * sign);
        // Applied before the mouse is mixed in, so the dead zone affects the virtual value and the
        // controller but never swallows a small mouse move.
        if (std::abs(analogue) < a.dead_zone) analogue = 0;
        if (a.mouse_axis == 0) analogue = stronger(analogue, mouse_delta_.x * a.sensitivity);
        // Pixel rows grow downwards, so y is negated: 10 pixels up is a delta of -10 and reads 1.0
        // at a sensitivity of 0.1.
        if (a.mouse_axis == 1) analogue = stronger(analogue, -mouse_delta_.y * a.sensitivity);
        if (a.mouse_axis == 2) analogue = stronger(analogue, wheel_.y * a.sensitivity);

        if (digital != 0) {
            // With snap, turning from 0.8 towards -1 starts at 0: at sensitivity 3 and dt 0.1 the
            // value becomes -0.3. Without it the same frame ends at 0.5, still on the old side.
            if (a.snap && a.smoothed * digital < 0) a.smoothed = 0;
            a.smoothed = move_towards(a.smoothed, digital, a.sensitivity * dt);
        } else {
            // Also reached when opposite keys cancel out. At gravity 3 a full 1 takes a third of a
            // second to fall to 0.
            a.smoothed = move_towards(a.smoothed, 0, a.gravity * dt);
        }
        a.digital = digital;
        a.analogue = analogue;
    }
}

// Keeps a name that is polled every frame from flooding the log: one warning per name and kind. A
// name asked for both as an axis and as a button gets two.
void Input::report_unknown(bool is_axis, std::string_view name) const {
    const int bit = is_axis ? 1 : 2;
    auto it = reported_unknown_.find(name);
    if (it == reported_unknown_.end()) it = reported_unknown_.emplace(std::string(name), 0).first;
    if (it->second & bit) return;
    it->second |= bit;
    log_warning(std::string("input ") + (is_axis ? "axis" : "button") + " \"" + std::string(name) +
                "\" is not defined");
}

const Input::Axis* Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    report_unknown(true, name);
    return nullptr;
}

const Input::Button* Input::button(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    report_unknown(false, name);
    return nullptr;
}

float Input::get_axis(std::string_view name) const {
    const Axis* a = axis(name);
    return a ? stronger(a->smoothed, a->analogue) : 0.0f;
}

float Input::get_axis_raw(std::string_view name) const {
    const Axis* a = axis(name);
    return a ? stronger(a->digital, a->analogue) : 0.0f;
}

// True as soon as one source passes the test. Keys and controller buttons without a state are
// skipped.
template <class Fn>
bool Input::any_source(const Button& b, Fn&& test) const {
    for (int k : b.keys)
        if (const ButtonState* s = keys_.state(k); s && test(*s)) return true;
    for (int m : b.mouse)
        if (test(mouse_buttons_[static_cast<size_t>(m)])) return true;
    for (int c : b.controller)
        if (const ButtonState* s = controller_buttons_.state(c); s && test(*s)) return true;
    return false;
}

// Asks the front touch directly, so first_touch works even with simulate_mouse_with_touches off. A
// touch that has ended stays listed for one frame and must not count as held.
bool Input::get_button(std::string_view name) const {
    const Button* b = button(name);
    if (!b) return false;
    if (b->first_touch && !touches_.empty()) {
        const TouchPhase p = touches_.front().touch.phase;
        if (p != TouchPhase::Ended && p != TouchPhase::Canceled) return true;
    }
    return any_source(*b, [](const ButtonState& s) { return s.held; });
}

// Each source is tested by itself: pressing a second key of a button that is already held reports
// down once more.
bool Input::get_button_down(std::string_view name) const {
    const Button* b = button(name);
    if (!b) return false;
    if (b->first_touch && !touches_.empty() && touches_.front().touch.phase == TouchPhase::Began) return true;
    return any_source(*b, [this](const ButtonState& s) { return is_down(s); });
}

// Likewise true when one source goes up while another still holds the button, so get_button() can
// be true in the same frame.
bool Input::get_button_up(std::string_view name) const {
    const Button* b = button(name);
    if (!b) return false;
    if (b->first_touch && !touches_.empty()) {
        const TouchPhase p = touches_.front().touch.phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) return true;
    }
    return any_source(*b, [this](const ButtonState& s) { return is_up(s); });
}

// The stored value without dead zone or inversion: "lefty" is positive when the stick points down,
// unlike "Vertical". Unknown names give 0 and log nothing.
float Input::controller_axis(std::string_view name) const {
    const int i = controller_axis_index(name);
    return i < 0 ? 0.0f : controller_axes_[static_cast<size_t>(i)];
}

bool Input::get_controller_button(std::string_view name) const {
    const ButtonState* s = controller_buttons_.state(controller_buttons_.find(name));
    return s && s->held;
}

}  // namespace engine
