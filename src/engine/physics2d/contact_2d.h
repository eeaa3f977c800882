#pragma once
#include "engine/math_types.h"

namespace engine {

class Collider2D;
class SceneObject;

// One side of a 2D collision as its components see it; valid during the hook call only.
struct Contact2D {
    Collider2D* collider = nullptr;        // the receiving object's collider
    Collider2D* other_collider = nullptr;
    SceneObject* other = nullptr;          // the other collider's object
    Vec2 point{0.0f};                      // the first contact point (zero on exit)
    Vec2 normal{0.0f};                     // unit, from this collider towards the other
    Vec2 relative_velocity{0.0f};          // the other's velocity minus ours, as they met
    int point_count = 0;
    Vec2 points[2] = {Vec2(0.0f), Vec2(0.0f)};
};

}  // namespace engine
