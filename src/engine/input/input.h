#pragma once
// The input model: keys, mouse, touches, a game controller, named axes and buttons and
// the screen. The backend (or a test) queues raw events; they apply together at the
// start of the next frame, so everything read during a frame agrees. "Down" and "up"
// are true only in the frame of the change.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/describe.h"
#include "engine/gui/gui_types.h"
#include "engine/render/input_event.h"
#include "engine/world.h"

namespace engine {

// What the window translates from SDL. Touch positions are 0..1 of the window.
using InputEvent = render::InputEvent;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vec2 position{0, 0};        // pixels from the top left
    Vec2 delta_position{0, 0};  // since the last frame
    float delta_time = 0;       // seconds between the last two changes
    TouchPhase phase = TouchPhase::Began;
    int tap_count = 1;          // quick taps at one place count up
};

// One thing that changed during the frame, in order; the GUI and the event system
// replay them. Mouse changes made from a touch say so.
struct InputChange {
    enum class Kind : uint8_t {
        KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel,
        TouchBegan, TouchMoved, TouchEnded, TouchCanceled,
    };
    Kind kind = Kind::KeyDown;
    int id = 0;               // mouse button or finger id
    std::string_view key;     // key name for key changes
    Vec2 position{0, 0};      // pixels from the top left
    Vec2 delta{0, 0};         // moves: pixels; wheel: steps (y away from the user)
    bool from_touch = false;  // a mouse change simulated from a touch
};

// A named axis reads the strongest of its sources. Keys move the value towards
// -1/0/1 at `sensitivity` per second and let it fall back at `gravity`; analogue
// sources (controller, mouse, virtual) are read as they are.
struct AxisDefinition {
    std::vector<std::pair<std::string, std::string>> keys;  // {negative, positive} key names
    std::vector<std::string> controller_axes;  // "leftx", "lefty"...; a leading '-' inverts
    int mouse_axis = -1;       // 0: x, 1: y (up is positive), 2: wheel
    float sensitivity = 3;     // keys: units per second; mouse: value per pixel (or step)
    float gravity = 3;         // keys released: units per second back to 0
    float dead_zone = 0.001f;  // analogue values nearer 0 read 0
    bool snap = true;          // pressing the other way jumps to 0 first
    // {negative, positive} controller buttons ("dpleft", "dpright"), read like keys.
    std::vector<std::pair<std::string, std::string>> controller_buttons = {};
};

struct ButtonDefinition {
    std::vector<std::string> keys;
    std::vector<int> mouse_buttons;
    std::vector<std::string> controller_buttons;  // "a", "rightshoulder"...
    bool first_touch = false;  // held while the first touch is down
};

class Input {
public:
    Input();

    // ---- the backend
    void push(const InputEvent& e);
    // Applies what was queued and smooths the axes; the InputSystem calls it each frame.
    void advance(float unscaled_dt, double real_time);
    uint64_t frame() const { return frame_; }
    const std::vector<InputChange>& changes() const { return changes_; }

    // ---- keys by name ("a", "space", "left ctrl", "f11", "up"...)
    bool get_key(std::string_view name) const;
    bool get_key_down(std::string_view name) const;
    bool get_key_up(std::string_view name) const;
    bool any_key() const { return held_keys_ > 0; }

    // ---- mouse (pixels from the top left; buttons 0 left, 1 right, 2 middle)
    Vec2 mouse_position() const { return mouse_position_; }
    Vec2 mouse_delta() const { return mouse_delta_; }
    Vec2 mouse_scroll_delta() const { return wheel_; }
    bool get_mouse_button(int button) const;
    bool get_mouse_button_down(int button) const;
    bool get_mouse_button_up(int button) const;

    // ---- touches; ended and canceled ones are reported for one frame, then dropped
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const;  // throws std::out_of_range
    // The first touch also moves the mouse and holds its left button.
    bool simulate_mouse_with_touches = true;

    // ---- named axes and buttons
    float get_axis(std::string_view name) const;
    float get_axis_raw(std::string_view name) const;
    bool get_button(std::string_view name) const;
    bool get_button_down(std::string_view name) const;
    bool get_button_up(std::string_view name) const;
    void define_axis(std::string_view name, const AxisDefinition& definition);
    void define_button(std::string_view name, const ButtonDefinition& definition);
    // An on-screen stick or similar: read as an analogue source until set again.
    void set_axis_raw(std::string_view name, float value);
    void reset_input_axes();  // every smoothed and virtual value back to 0

    // ---- controller (the last value of any controller)
    float controller_axis(std::string_view name) const;
    bool get_controller_button(std::string_view name) const;

    // ---- device and screen
    Vec3 acceleration() const { return acceleration_; }
    void set_acceleration(Vec3 a) { acceleration_ = a; }
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }
    float dpi() const { return dpi_; }
    void set_screen_size(int width, int height);
    void set_dpi(float dpi) { dpi_ = dpi > 0 ? dpi : 96.0f; }
    // Pixels from the top left that nothing covers (notches, rounded corners); the
    // whole screen unless set.
    Rect safe_area() const;
    void set_safe_area(std::optional<Rect> area) { safe_area_ = area; }

    // ---- scripting (tests and autoplay): queued like backend events
    void press_key(std::string_view name);
    void release_key(std::string_view name);
    void move_mouse(Vec2 position);
    void press_mouse(int button = 0);
    void release_mouse(int button = 0);
    void scroll_mouse(Vec2 steps);
    void touch_down(int finger_id, Vec2 position);
    void touch_move(int finger_id, Vec2 position);
    void touch_up(int finger_id);
    void touch_cancel(int finger_id);
    void set_controller_axis(std::string_view name, float value);
    void press_controller_button(std::string_view name);
    void release_controller_button(std::string_view name);

    // ---- recording and replay: the raw events queued for the next frame, in order (the
    // backend's and the scripted ones alike), and putting such an event back. Keys and
    // controller buttons are small ids of this Input; they travel by name.
    struct Pending {
        enum class Kind : uint8_t {
            KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel,
            TouchDown, TouchMove, TouchUp, TouchCancel,
            ControllerAxis, ControllerDown, ControllerUp, ControllerGone, FocusLost,
        };
        Kind kind;
        int id = 0;  // key, mouse button, finger, controller axis or button
        Vec2 position{0, 0};
        Vec2 delta{0, 0};
        float value = 0;
        bool has_delta = false;
        bool has_position = true;  // scripted mouse buttons press where the mouse is
    };
    const std::vector<Pending>& queued() const { return pending_; }
    std::string_view key_name(int id) const { return keys_.name(id); }
    std::string_view controller_button_name(int id) const { return controller_buttons_.name(id); }
    int key_id(std::string_view name) { return keys_.intern(name); }
    int controller_button_id(std::string_view name) { return controller_buttons_.intern(name); }
    void inject(const Pending& p) { queue(p); }

private:
    struct ButtonState {
        bool held = false;
        uint64_t down_frame = 0;
        uint64_t up_frame = 0;
    };
    // Names to small ids, with stable views of the names.
    class NamedButtons {
    public:
        int find(std::string_view name) const;
        int intern(std::string_view name);
        std::string_view name(int id) const { return names_[static_cast<size_t>(id)]; }
        ButtonState* state(int id);
        const ButtonState* state(int id) const;
        std::vector<ButtonState>& states() { return states_; }

    private:
        StringMap<int> ids_;
        std::vector<std::string_view> names_;
        std::vector<ButtonState> states_;
    };
    struct TouchSlot {
        Touch touch;
        double last_change = 0;
        bool end_pending = false;  // released in the frame it began: ends next frame
        TouchPhase end_phase = TouchPhase::Ended;
    };
    struct RawFinger {  // the backend's finger ids are large; ours are small
        int64_t raw;
        int finger;
    };
    struct Axis {
        std::vector<std::pair<int, int>> keys;  // key ids
        std::vector<std::pair<int, int>> pad;   // controller button ids
        std::vector<std::pair<int, float>> controller;  // axis index, sign
        int mouse_axis = -1;
        float sensitivity = 3, gravity = 3, dead_zone = 0.001f;
        bool snap = true;
        float digital = 0;   // -1/0/1 from keys this frame
        float smoothed = 0;  // keys, smoothed
        float analogue = 0;  // strongest analogue source this frame
        float virtual_value = 0;
    };
    struct Button {
        std::vector<int> keys;
        std::vector<int> mouse;
        std::vector<int> controller;
        bool first_touch = false;
    };

    bool is_down(const ButtonState& s) const { return s.down_frame == frame_; }
    bool is_up(const ButtonState& s) const { return s.up_frame == frame_; }
    void set_button(ButtonState& s, bool held);
    void apply(const Pending& p, double now);
    void apply_touch(const Pending& p, double now);
    void release_controller();
    void begin_touches();
    void simulate_mouse(const Touch& t, TouchPhase phase, Vec2 delta);
    int finger_for(int64_t raw, bool allocate);
    TouchSlot* find_touch(int finger);
    void update_axes(float dt);
    void define_defaults();
    void define_on_foot();
    template <class Fn> bool any_source(const Button& b, Fn&& test) const;
    const Axis* axis(std::string_view name) const;
    const Button* button(std::string_view name) const;
    void report_unknown(bool axis, std::string_view name) const;
    static int controller_axis_index(std::string_view name);
    Vec2 touch_pixels(Vec2 unit) const;
    void queue(Pending p) { pending_.push_back(p); }

    uint64_t frame_ = 1;  // advance() moves it on before applying: 0 never matches
    std::vector<Pending> pending_;
    std::vector<InputChange> changes_;

    NamedButtons keys_;
    int held_keys_ = 0;
    std::array<ButtonState, 5> mouse_buttons_{};
    Vec2 mouse_position_{0, 0};
    Vec2 mouse_delta_{0, 0};
    Vec2 wheel_{0, 0};
    int mouse_finger_ = -1;  // the touch that moves the simulated mouse

    std::vector<TouchSlot> touches_;
    std::vector<RawFinger> raw_fingers_;
    double last_tap_time_ = -1e9;
    Vec2 last_tap_position_{0, 0};
    int last_tap_count_ = 0;

    NamedButtons controller_buttons_;
    std::array<float, 6> controller_axes_{};

    StringMap<Axis> axes_;
    StringMap<Button> buttons_;
    mutable StringMap<int> reported_unknown_;  // bits: 1 axis, 2 button

    Vec3 acceleration_{0, 0, -1};
    int screen_w_ = 1280, screen_h_ = 720;
    float dpi_ = 96;
    std::optional<Rect> safe_area_;
};

// Advances the world's Input at the start of each frame.
class InputSystem : public System {
public:
    explicit InputSystem(Input& input) : input_(input) {}
    void on_input(World& world) override;

private:
    Input& input_;
};

}  // namespace engine
