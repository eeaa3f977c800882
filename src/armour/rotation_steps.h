#pragma once
// The gunners' way of turning: the angle between two rotations, and a turn toward a
// rotation by at most so many degrees (tank turrets and barrels).
#include "engine/math_types.h"

namespace armour {

// Degrees between two rotations; 0 when they are all but the same (|dot| > 0.999999).
float angle_between(engine::Quat a, engine::Quat b);

// `from` turned toward `to` by at most `max_degrees`, spherically and without clamping;
// `to` itself when the two already agree.
engine::Quat turn_toward(engine::Quat from, engine::Quat to, float max_degrees);

}  // namespace armour
