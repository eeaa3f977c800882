#pragma once
// The display's safe area as canvas anchors: fractions of the screen from the bottom left.
#include "engine/math_types.h"

namespace engine {

class World;

struct SafeAreaAnchors {
    Vec2 min{0, 0};
    Vec2 max{1, 1};
};

// The whole screen without the world's Input, or when the screen has no size.
SafeAreaAnchors safe_area_anchors(const World& world);

}  // namespace engine
