#pragma once
// The virtual input layer: on-screen axes and buttons registered by name. On-screen
// controls write them; components read them through here, so a name nobody draws on
// screen still answers from the keys and the game controller the engine maps to it.
#include <string>
#include <string_view>

#include "engine/describe.h"
#include "engine/world.h"

namespace platform {

class VirtualInput {
public:
    explicit VirtualInput(engine::World& world) : world_(world) {}

    // On-screen controls: registering is idempotent; values stay until set again.
    void register_axis(std::string_view name);
    void register_button(std::string_view name);
    bool axis_registered(std::string_view name) const { return axes_.contains(name); }
    bool button_registered(std::string_view name) const { return buttons_.contains(name); }
    void set_axis(std::string_view name, float value);  // registers the axis if needed
    void press(std::string_view name);
    void release(std::string_view name);

    // The stronger of the on-screen value and the engine's axis of that name (keys,
    // controller stick); 0 when neither knows the name.
    float get_axis(std::string_view name) const;
    // Held on screen or through the engine's button of that name.
    bool get_button(std::string_view name) const;
    // Pressed this frame, on screen or through the engine.
    bool get_button_down(std::string_view name) const;

private:
    struct ButtonState {
        bool held = false;
        uint64_t down_frame = 0;
    };
    engine::World& world_;
    engine::StringMap<float> axes_;
    engine::StringMap<ButtonState> buttons_;
};

// The world's virtual input, made on first use.
VirtualInput& virtual_input(engine::World& world);

// The on-screen controls that feed the layer: `VirtualButton` (held while a pointer
// that pressed it is down), `VirtualStick` (a floating stick onto two axes) and
// `VirtualLookArea` (finger motion onto "Mouse X" and "Mouse Y").
void register_virtual_input();

}  // namespace platform
