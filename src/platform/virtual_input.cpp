#include "platform/virtual_input.h"

#include <cmath>
#include <memory>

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
    axes_.find(name)->second = std::isfinite(value) ? value : 0.0f;
}

void VirtualInput::press(std::string_view name) {
    register_button(name);
    ButtonState& b = buttons_.find(name)->second;
    if (!b.held) b.down_frame = world_.time().frame_count();
    b.held = true;
}

void VirtualInput::release(std::string_view name) {
    if (auto it = buttons_.find(name); it != buttons_.end()) it->second.held = false;
}

float VirtualInput::get_axis(std::string_view name) const {
    float on_screen = 0;
    if (auto it = axes_.find(name); it != axes_.end()) on_screen = it->second;
    const engine::Input* input = world_.service<engine::Input>();
    const float engine_value = input ? input->get_axis(name) : 0.0f;
    return std::fabs(engine_value) > std::fabs(on_screen) ? engine_value : on_screen;
}

bool VirtualInput::get_button(std::string_view name) const {
    if (auto it = buttons_.find(name); it != buttons_.end() && it->second.held) return true;
    const engine::Input* input = world_.service<engine::Input>();
    return input && input->get_button(name);
}

bool VirtualInput::get_button_down(std::string_view name) const {
    if (auto it = buttons_.find(name);
        it != buttons_.end() && it->second.held && it->second.down_frame == world_.time().frame_count())
        return true;
    const engine::Input* input = world_.service<engine::Input>();
    return input && input->get_button_down(name);
}

VirtualInput& virtual_input(engine::World& world) {
    if (VirtualInput* v = world.service<VirtualInput>()) return *v;
    return world.set_service(std::make_unique<VirtualInput>(world));
}

namespace {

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
        if (pointer_ == kNone || pointer_down()) return;
        pointer_ = kNone;
        virtual_input(world()).release(buttonName);
    }
    void on_disable() {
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
        return false;
    }
    int pointer_ = kNone;
};

}  // namespace

void register_virtual_input() {
    if (!engine::registry().find("VirtualButton")) engine::registry().add<VirtualButton>("VirtualButton");
}

}  // namespace platform
