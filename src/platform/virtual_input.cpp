/*
 * Keeps named on-screen axes and buttons, merges them with the engine's input when read, and
 * supplies three scene components that write them. Each component remembers the pointer that
 * pressed it, follows that pointer every frame through the engine's input, and writes to the
 * VirtualInput shared by the whole world. Stored values stay until set again, so a component must
 * write zero or release its button when the pointer lifts or the component is disabled.
 */
#include "platform/virtual_input.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/input/input.h"
#include "engine/registry.h"
#include "engine/ui/pointer_event.h"

namespace platform {

void VirtualInput::register_axis(std::string_view name) {
    if (!axes_.contains(name)) axes_.emplace(std::string(name), 0.0f);
}

void VirtualInput::register_button(std::string_view name) {
    if (!buttons_.contains(name)) buttons_.emplace(std::string(name), ButtonState{});
}

void VirtualInput::set_axis(std::string_view name, float value) {
    register_axis(name);
    // A NaN or infinite value is stored as 0, so it cannot spoil the comparison in get_axis().
    axes_.find(name)->second = std::isfinite(value) ? value : 0.0f;
}

void VirtualInput::press(std::string_view name) {
    register_button(name);
    ButtonState& b = buttons_.find(name)->second;
    // Only the change from up to held records the frame, so pressing again while held does not
    // make get_button_down() answer true a second time.
    if (!b.held) b.down_frame = world_.time().frame_count();
    b.held = true;
}

// An unknown name is ignored and, unlike in press(), is not registered.
void VirtualInput::release(std::string_view name) {
    if (auto it = buttons_.find(name); it != buttons_.end()) it->second.held = false;
}

float VirtualInput::get_axis(std::string_view name) const {
    float on_screen = 0;
    if (auto it = axes_.find(name); it != axes_.end()) on_screen = it->second;
    const engine::Input* input = world_.service<engine::Input>();
    const float engine_value = input ? input->get_axis(name) : 0.0f;
    // Compared by size with the sign kept: 0.3 on screen against -0.8 from the engine gives -0.8.
    // On a tie the on-screen value is returned.
    return std::fabs(engine_value) > std::fabs(on_screen) ? engine_value : on_screen;
}

bool VirtualInput::get_button(std::string_view name) const {
    if (auto it = buttons_.find(name); it != buttons_.end() && it->second.held) return true;
    const engine::Input* input = world_.service<engine::Input>();
    return input && input->get_button(name);
}

bool VirtualInput::get_button_down(std::string_view name) const {
    // True only during the frame that press() recorded, and only while the button is still held.
    if (auto it = buttons_.find(name);
        it != buttons_.end() && it->second.held && it->second.down_frame == world_.time().frame_count())
        return true;
    const engine::Input* input = world_.service<engine::Input>();
    return input && input->get_button_down(name);
}

VirtualInput& virtual_input(engine::World& world) {
    if (VirtualInput* v = world.service<VirtualInput>()) return *v;
    // The world takes the new layer as a service, so later calls find this same object and the
    // controls and their readers share its state.
    return world.set_service(std::make_unique<VirtualInput>(world));
}

namespace {

// Must stay different from -1, which pointer_at() takes as the mouse.
constexpr int kNoPointer = -2;

// Where the pointer that pressed is now; nothing once it has lifted.
std::optional<engine::Vec2> pointer_at(const engine::World& world, int pointer) {
    const engine::Input* input = world.service<engine::Input>();
    if (!input || pointer == kNoPointer) return std::nullopt;
    // Pointer -1 is the mouse, followed for as long as button 0 is held. Other ids are matched
    // against the finger ids of the touches.
    if (pointer == -1) return input->get_mouse_button(0) ? std::optional(input->mouse_position()) : std::nullopt;
    for (int i = 0; i < input->touch_count(); ++i) {
        const engine::Touch& t = input->touch(i);
        // An ended or canceled touch counts as lifted even while it is still listed.
        if (t.finger_id == pointer && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
            return t.position;
    }
    return std::nullopt;
}

// An on-screen stick that floats to where the finger lands: the finger's offset from there,
// over `radius` pixels (at most 1, y up), is written to the two axes; lifted, both read 0.
class VirtualStick : public engine::Component {
public:
    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";
    float radius = 80;  // pixels of full deflection

    // Registering at the start makes axis_registered() true before the stick is first touched.
    void on_start() {
        virtual_input(world()).register_axis(axisX);
        virtual_input(world()).register_axis(axisY);
    }
    void on_pointer_down(const engine::PointerEvent& e) {
        // The latest press takes over: a second pointer replaces the first and moves the origin to
        // where it landed.
        pointer_ = e.pointer_id;
        origin_ = e.position;
    }
    void on_frame() {
        if (pointer_ == kNoPointer) return;
        const std::optional<engine::Vec2> at = pointer_at(world(), pointer_);
        engine::Vec2 v{0, 0};
        // A lifted pointer, or a radius that cannot be divided by, drops the pointer and leaves v
        // at 0. The writes below then centre both axes once, and later frames return early without
        // touching them.
        if (at && radius > 0) {
            v = (*at - origin_) / radius;
            const float len = std::sqrt(v.x * v.x + v.y * v.y);
            // Limits the length and not each axis, which keeps the direction: with radius 80 an
            // offset of (120, 160) gives (1.5, 2), of length 2.5, and so (0.6, 0.8).
            if (len > 1) v /= len;
        } else {
            pointer_ = kNoPointer;
        }
        virtual_input(world()).set_axis(axisX, v.x);
        virtual_input(world()).set_axis(axisY, -v.y);  // screen y grows downwards
    }
    // Without these writes the last deflection would stay on the axes after the stick is gone.
    void on_disable() {
        pointer_ = kNoPointer;
        virtual_input(world()).set_axis(axisX, 0);
        virtual_input(world()).set_axis(axisY, 0);
    }
    static void describe(engine::Describe<VirtualStick>& d) {
        d.field("axisX", &VirtualStick::axisX).field("axisY", &VirtualStick::axisY).field("radius", &VirtualStick::radius);
    }

private:
    int pointer_ = kNoPointer;
    engine::Vec2 origin_{0, 0};
};

// An area the finger drags over to look around: each frame the finger's motion in pixels,
// times `sensitivity`, is written to "Mouse X" and "Mouse Y" (y up); still or lifted, 0.
class VirtualLookArea : public engine::Component {
public:
    float sensitivity = 0.15f;  // look units per pixel

    void on_pointer_down(const engine::PointerEvent& e) {
        pointer_ = e.pointer_id;
        // Starting from the landing point keeps the jump from the previous touch's position out of
        // the first motion.
        last_ = e.position;
    }
    void on_frame() {
        if (pointer_ == kNoPointer) return;
        const std::optional<engine::Vec2> at = pointer_at(world(), pointer_);
        engine::Vec2 d{0, 0};
        if (at) {
            // Motion is measured from the previous frame, so last_ has to move on after it is
            // used. At 0.15, a drag of 20 pixels to the right writes 3 to "Mouse X", and holding
            // still then writes 0.
            d = (*at - last_) * sensitivity;
            last_ = *at;
        } else {
            // d is still 0 here, so the writes below clear the axes once before the early return
            // takes over.
            pointer_ = kNoPointer;
        }
        virtual_input(world()).set_axis("Mouse X", d.x);
        virtual_input(world()).set_axis("Mouse Y", -d.y);
    }
    void on_disable() {
        pointer_ = kNoPointer;
        virtual_input(world()).set_axis("Mouse X", 0);
        virtual_input(world()).set_axis("Mouse Y", 0);
    }
    static void describe(engine::Describe<VirtualLookArea>& d) {
        d.field("sensitivity", &VirtualLookArea::sensitivity);
    }

private:
    int pointer_ = kNoPointer;
    engine::Vec2 last_{0, 0};
};

// An on-screen button: pressed by a pointer on its graphic, released when that pointer
// lifts (wherever it is then).
class VirtualButton : public engine::Component {
public:
    std::string buttonName;

    void on_start() { virtual_input(world()).register_button(buttonName); }
    void on_pointer_down(const engine::PointerEvent& e) {
        pointer_ = e.pointer_id;
        virtual_input(world()).press(buttonName);
    }
    void on_frame() {
        // The component has no pointer-up handler, so it asks each frame whether the pointer that
        // pressed it is still down.
        if (pointer_ == kNone || pointer_down()) return;
        pointer_ = kNone;
        virtual_input(world()).release(buttonName);
    }
    void on_disable() {
        // Releases only a press made by this control, so disabling an idle button does not let go
        // of the same name held by another one.
        if (pointer_ != kNone) virtual_input(world()).release(buttonName);
        pointer_ = kNone;
    }
    static void describe(engine::Describe<VirtualButton>& d) { d.field("buttonName", &VirtualButton::buttonName); }

private:
    static constexpr int kNone = -2;
    bool pointer_down() const {
        const engine::Input* input = world().service<engine::Input>();
        if (!input) return false;
        if (pointer_ == -1) return input->get_mouse_button(0);
        for (int i = 0; i < input->touch_count(); ++i) {
            const engine::Touch& t = input->touch(i);
            if (t.finger_id == pointer_)
                return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
        }
        // A touch that is no longer listed counts as lifted.
        return false;
    }
    int pointer_ = kNone;
};

}  // namespace

void register_virtual_input() {
    // The three types are registered together, so finding this one means that a repeated call has
    // nothing to add.
    if (engine::registry().find("VirtualButton")) return;
    engine::registry().add<VirtualButton>("VirtualButton");
    engine::registry().add<VirtualStick>("VirtualStick");
    engine::registry().add<VirtualLookArea>("VirtualLookArea");
}

}  // namespace platform
