#pragma once
// Conversions between our math types and Bullet's. Handedness is irrelevant to
// Bullet, so values pass through unchanged.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/math_types.h"

namespace engine {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(Vec3 position, Quat rotation) { return btTransform(to_bt(rotation), to_bt(position)); }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat from_bt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(Vec3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }
inline bool finite(Quat q) { return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w); }

// A usable rotation from caller input: unit length, or nothing for NaN or zero.
inline bool unit_rotation(Quat q, Quat& out) {
    if (!finite(q)) return false;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 1e-6f)) return false;
    out = Quat(q.w / length, q.x / length, q.y / length, q.z / length);
    return true;
}

}  // namespace engine
