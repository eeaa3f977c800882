#pragma once
#include <array>

#include "engine/math_types.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One side of a 3D collision as its components see it; valid during the hook call only.
struct Contact {
    Collider* collider = nullptr;        // the receiving side's collider
    Collider* other_collider = nullptr;
    SceneObject* other = nullptr;        // the other collider's object
    Vec3 point{0.0f};                    // the first contact point (zero on exit)
    Vec3 normal{0.0f};                   // unit, from the other collider towards ours
    Vec3 relative_velocity{0.0f};        // our velocity minus the other's, before the step
    int point_count = 0;
    std::array<Vec3, 4> points{};
    Rigidbody* rigidbody = nullptr;      // the other side's body; null for a static collider
};

}  // namespace engine
