#pragma once
// The 3D contact and trigger hooks. The rules of
// each component take the touched object (and the first contact point) directly, so
// they are the same whichever way the touch arrives.
#include "engine/math_types.h"
#include "engine/object.h"

#include "engine/physics/components/collider.h"
#include "engine/physics/components/contact.h"

namespace shared {
inline engine::Vec3 first_point(const engine::Contact& c) { return c.point_count > 0 ? c.points[0] : c.point; }
}  // namespace shared
