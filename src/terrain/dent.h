#pragma once
// The shared step of the three mesh denters: which vertices a hit reaches and how far.
#include <algorithm>
#include <span>

#include "engine/math_types.h"

namespace terrain {

// Calls fn(vertex, away, falloff, distance) for every vertex closer than `radius` to `hit` (all in
// the mesh's own space): `away` is the unit vector from the hit toward the vertex (zero for
// a vertex at the hit, which has no direction), falloff is 1 at the hit and 0 at the radius.
// A radius at or below 0 reaches nothing.
template <class Fn>
void for_each_reached(std::span<engine::Vec3> vertices, engine::Vec3 hit, float radius, Fn&& fn) {
    if (!(radius > 0.0f)) return;
    for (engine::Vec3& v : vertices) {
        const engine::Vec3 offset = v - hit;
        const float d = glm::length(offset);
        if (!(d < radius)) continue;
        const engine::Vec3 away = d > 0.00001f ? offset / d : engine::Vec3(0.0f);
        fn(v, away, 1.0f - d / radius, d);
    }
}

// Moves a vertex `amount` toward the hit along -away, stopping at the hit.
inline void pull_toward_hit(engine::Vec3& v, engine::Vec3 away, float amount, float distance) {
    v -= away * std::min(amount, distance);
}

}  // namespace terrain
