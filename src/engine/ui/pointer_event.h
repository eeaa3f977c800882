#pragma once
#include "engine/math_types.h"

namespace engine {

// A pointer press as on_pointer_down(const PointerEvent&) receives it.
struct PointerEvent {
    Vec2 position{0, 0};  // pixels from the top left
    int pointer_id = -1;  // -1 the mouse, else the finger id
    int button = 0;       // mouse button; touches are 0
};

}  // namespace engine
