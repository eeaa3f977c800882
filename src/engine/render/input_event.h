#pragma once
// Input as plain events, translated from SDL by Window::poll_events for the input model.
#include <cstdint>
#include <string_view>

#include "engine/math_types.h"

namespace engine::render {

struct InputEvent {
    enum class Type : uint8_t {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        ControllerAdded,
        ControllerRemoved,
        ControllerAxis,
        ControllerButtonDown,
        ControllerButtonUp,
        WindowResized,
        FocusGained,
        FocusLost,
        Quit,
    };
    Type type = Type::Quit;
    // Keys: our key name ("a", "space", "left ctrl", "f11"...; empty when unknown).
    // Controllers: the axis or button name ("leftx", "a", "dpup"...). Static text.
    std::string_view name;
    bool repeat = false;      // a key held down and repeating
    int button = 0;           // mouse: 0 left, 1 right, 2 middle, 3 and 4 the side buttons
    bool from_touch = false;  // a mouse event SDL made up from a touch
    // Mouse: drawable pixels from the top left. Touch: 0..1 of the window from the top left.
    Vec2 position{0, 0};
    // Mouse move: pixels. Wheel: steps, y positive away from the user. Touch: 0..1.
    Vec2 delta{0, 0};
    int64_t id = 0;   // touch finger, or controller instance
    float value = 0;  // controller axis -1..1, touch pressure 0..1
    int width = 0;    // WindowResized: the new drawable size in pixels
    int height = 0;
};

}  // namespace engine::render
