/*
 * Quaternion arithmetic for stepwise turns: turn_toward makes a slerp fraction from the angle that
 * angle_between measures.
 */
#include "armour/rotation_steps.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace armour {

float angle_between(engine::Quat a, engine::Quat b) {
    // Absolute value, because q and -q are the same rotation.
    const float dot = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * engine::kRad2Deg;
}

engine::Quat turn_toward(engine::Quat from, engine::Quat to, float max_degrees) {
    const float angle = angle_between(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees left and 9 allowed the fraction is 0.1.
    return engine::slerp_unclamped(from, to, std::min(1.0f, max_degrees / angle));
}

}  // namespace armour
