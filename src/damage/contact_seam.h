#pragma once
// The 3D contact and trigger hooks, where the physics components exist. The rules of
// each component take the touched object (and the first contact point) directly, so
// they are the same whichever way the touch arrives.
#include "engine/math_types.h"
#include "engine/object.h"

#if __has_include("engine/physics/components/contact.h")
#include "engine/physics/components/contact.h"
#define SEPAR_HAS_CONTACTS 1

namespace damage {
inline engine::Vec3 first_point(const engine::Contact& c) { return c.point_count > 0 ? c.points[0] : c.point; }
}  // namespace damage
#endif

#if __has_include("engine/physics/components/collider.h")
#include "engine/physics/components/collider.h"
#define SEPAR_HAS_TRIGGERS 1
#endif
