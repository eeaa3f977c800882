/*
 * Computes scalar, vector, rotation and matrix helpers as free functions without shared state; the
 * smooth_damp pair carries its spring's speed between steps in the caller's velocity. Rotation
 * code leans on the two normalise functions, which turn degenerate input into an exact zero vector
 * or the identity, so callers can test for these with ==. Many guards are written as !(x > limit)
 * rather than x <= limit, because every comparison with NaN is false and NaN then takes the
 * fallback as well.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below this squared length a vector or quaternion counts as zero for division.
constexpr float kTinySquared = 1e-30f;

// fmod keeps the sign of its argument, so -90 stays -90 and becomes 270 by adding a turn.
float wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (!(a < 360.0f)) a = 0.0f;  // -tiny + 360 rounds to 360; NaN reads 0
    if (a == 0.0f) a = 0.0f;      // no negative zero
    return a;
}

}  // namespace

// ---- scalars ---------------------------------------------------------------

float clamp(float value, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged.
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverse_lerp(float a, float b, float value) {
    // Avoids 0 / 0. A reversed range works: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    if (a == b) return 0.0f;
    // In double so that extreme finite arguments cannot overflow to inf / inf.
    const double t = (static_cast<double>(value) - a) / (static_cast<double>(b) - a);
    if (!(t > 0.0)) return 0.0f;  // also NaN
    if (t >= 1.0) return 1.0f;
    return static_cast<float>(t);
}

float move_towards(float current, float target, float max_delta) {
    const float d = target - current;
    // Arrival is tested first, so even a negative max_delta leaves a value already at the target
    // where it is. From 2 towards 10, a step of 3 gives 5 and a step of -3 gives -1.
    if (d == 0.0f || std::fabs(d) <= max_delta) return target;
    return current + (d > 0.0f ? max_delta : -max_delta);
}

float repeat(float t, float length) {
    if (!(length > 0.0f) || !std::isfinite(t) || !std::isfinite(length)) return 0.0f;
    float r = std::fmod(t, length);  // exact
    if (r < 0.0f) r += length;
    // A tiny negative remainder plus length can round up to length itself, which lies outside the
    // half-open range.
    if (!(r < length)) r = 0.0f;
    if (r == 0.0f) r = 0.0f;
    return r;
}

float ping_pong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // One full cycle is twice the length. With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way
    // back down.
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float delta_angle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20. Exactly 180 stays positive.
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: from 350 to 10 at t = 1 it is 370.
float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    if (!(dt > 0.0f)) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    // Keeps the bounds of the clamp below from crossing.
    max_speed = std::max(0.0f, max_speed);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Kept because target is moved below: limiting the change to max_change pulls the working
    // target closer to current, which caps the speed.
    const float original_to = target;
    const float max_change = max_speed * smooth_time;
    const float change = clamp(current - target, -max_change, max_change);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    // Must follow temp, which needs the velocity from before this step.
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Never pass the original target.
    if ((original_to - current > 0.0f) == (output > original_to)) {
        output = original_to;
        velocity = 0.0f;
    }
    return output;
}

// ---- vectors ---------------------------------------------------------------

Vec3 normalise(Vec3 v) {
    // In double so that large finite vectors do not overflow the length.
    const double x = v.x, y = v.y, z = v.z;
    const double len = std::sqrt(x * x + y * y + z * z);
    if (!(len > 0.00001)) return Vec3(0.0f);
    return Vec3(static_cast<float>(x / len), static_cast<float>(y / len),
                static_cast<float>(z / len));
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

Vec3 move_towards(Vec3 current, Vec3 target, float max_distance) {
    const Vec3 d = target - current;
    const float sq = glm::dot(d, d);
    // The sign test is needed because squaring loses it: at distance 2, a max_distance of -3 would
    // square to 9 and jump to the target instead of moving away.
    if (sq == 0.0f || (max_distance >= 0.0f && sq <= max_distance * max_distance)) return target;
    const float len = std::sqrt(sq);
    return current + d / len * max_distance;
}

Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed) {
    if (!(dt > 0.0f)) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    max_speed = std::max(0.0f, max_speed);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 original_to = target;
    const float max_change = max_speed * smooth_time;
    Vec3 change = current - target;
    const float sq = glm::dot(change, change);
    // Limits the length of the whole vector, not each axis, so the direction of travel is kept.
    if (sq > max_change * max_change) change = change / std::sqrt(sq) * max_change;
    target = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = target + (change + temp) * e;
    // Positive when output lies beyond the target as seen from current, the vector form of the
    // scalar overshoot test.
    if (glm::dot(original_to - current, output - original_to) > 0.0f) {
        output = original_to;
        velocity = Vec3(0.0f);
    }
    return output;
}

Vec3 project_on_plane(Vec3 v, Vec3 plane_normal) {
    const float sq = glm::dot(plane_normal, plane_normal);
    if (!(sq > kTinySquared)) return v;
    // Dividing by the squared length makes up for a normal that is not unit: v = (3,4,0) with
    // normal (0,2,0) subtracts (0,2,0) * 8 / 4 and leaves (3,0,0).
    return v - plane_normal * (glm::dot(v, plane_normal) / sq);
}

Vec3 project(Vec3 v, Vec3 on_normal) {
    const float sq = glm::dot(on_normal, on_normal);
    if (!(sq > kTinySquared)) return Vec3(0.0f);
    // Together with project_on_plane this splits v into two parts that add up to v, also for a
    // zero normal.
    return on_normal * (glm::dot(v, on_normal) / sq);
}

Vec3 reflect(Vec3 direction, Vec3 normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

float angle(Vec3 from, Vec3 to) {
    // atan2 of |cross| and dot: accurate near 0 and 180, and 0 for zero vectors.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    const float a = angle(from, to);
    // Only the side axis points to matters, not its length; an axis perpendicular to the cross
    // product leaves the angle positive.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

// ---- rotations -------------------------------------------------------------

Quat euler(Vec3 degrees) {
    // Quaternions hold half angles: 90 degrees about y gives w and y of about 0.7071 each.
    const Vec3 h = degrees * (kDeg2Rad * 0.5f);
    const Quat qx(std::cos(h.x), std::sin(h.x), 0.0f, 0.0f);
    const Quat qy(std::cos(h.y), 0.0f, std::sin(h.y), 0.0f);
    const Quat qz(std::cos(h.z), 0.0f, 0.0f, std::sin(h.z));
    return qy * qx * qz;
}

Vec3 to_euler(Quat q) {
    // R = Ry * Rx * Rz. GLM matrices are column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(normalise(q));
    const float sin_x = -m[2][1];
    // Never negative, so x comes out between -90 and 90 before wrapping. A pitch of 100 therefore
    // reads back as the same rotation written (80, 180, 180), and a pitch of -30 as 330.
    const float cos_x = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const float x = std::atan2(sin_x, cos_x);
    float y, z;
    // Near vertical, the matrix entries used for y and z shrink with cos_x and no longer give a
    // reliable direction.
    if (cos_x > 1e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: put the whole turn into the yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg));
}

Quat angle_axis(float deg, Vec3 axis) {
    const Vec3 n = normalise(axis);
    if (n == Vec3(0.0f)) return identity_rotation();
    const float h = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return Quat(std::cos(h), n.x * s, n.y * s, n.z * s);
}

Vec3 forward(Quat q) { return q * Vec3(0.0f, 0.0f, 1.0f); }
Vec3 right(Quat q) { return q * Vec3(1.0f, 0.0f, 0.0f); }
Vec3 up(Quat q) { return q * Vec3(0.0f, 1.0f, 0.0f); }

Quat normalise(Quat q) {
    const float sq = glm::dot(q, q);
    if (!(sq > kTinySquared) || !std::isfinite(sq)) return identity_rotation();
    const float inv = 1.0f / std::sqrt(sq);
    return Quat(q.w * inv, q.x * inv, q.y * inv, q.z * inv);
}

Quat inverse(Quat q) {
    const float sq = glm::dot(q, q);
    if (!(sq > kTinySquared) || !std::isfinite(sq)) return identity_rotation();
    // The conjugate over the squared length is the true inverse even when q is not unit.
    return Quat(q.w / sq, -q.x / sq, -q.y / sq, -q.z / sq);
}

Quat look(Vec3 dir, Vec3 up_hint) {
    const Vec3 f = normalise(dir);
    if (f == Vec3(0.0f)) return identity_rotation();
    // In this order up (0,1,0) and forward (0,0,1) give right (1,0,0); swapping the operands would
    // mirror the frame.
    Vec3 r = glm::cross(up_hint, f);
    const float len = glm::length(r);
    // An up_hint that is zero or parallel to f leaves no usable right vector.
    if (!(len > 1e-6f)) return from_to_rotation(Vec3(0.0f, 0.0f, 1.0f), f);
    r /= len;
    const Vec3 u = glm::cross(f, r);
    // The columns are the images of x, y and z, so the rotation takes (0,0,1) to f.
    return normalise(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat slerp_unclamped(Quat a, Quat b, float t) {
    a = normalise(a);
    b = normalise(b);
    float d = glm::dot(a, b);
    // q and -q are the same rotation, so flipping b changes only which way round the path goes.
    if (d < 0.0f) {  // the shortest arc
        b = -b;
        d = -d;
    }
    // This also keeps the division by sin(theta) below away from zero.
    if (d > 0.9995f) {  // nearly equal: linear interpolation is exact enough
        return normalise(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                              a.z + (b.z - a.z) * t));
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return normalise(
        Quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quat slerp(Quat a, Quat b, float t) { return slerp_unclamped(a, b, clamp01(t)); }

float angle(Quat a, Quat b) {
    const Quat r = inverse(normalise(a)) * normalise(b);
    const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // The absolute value picks the shorter of the two equivalent turns, which caps the result at
    // 180.
    return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

Quat rotate_towards(Quat from, Quat to, float max_deg) {
    const float a = angle(from, to);
    if (a == 0.0f || max_deg >= a) return normalise(to);
    float t = max_deg / a;
    // With a = 90 and max_deg = -200, t = -2.22 is raised to -1, which is 180 degrees from `to`.
    // For a positive max_deg the bound is at most 0 and has no effect.
    t = std::max(t, 1.0f - 180.0f / a);  // moving away stops at the opposite rotation
    return slerp_unclamped(from, to, t);
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalise(from);
    const Vec3 b = normalise(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f)) return identity_rotation();
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity_rotation();
    // For opposite directions both 1 + d and the cross product vanish, so the axis must come from
    // elsewhere: x crossed with a, or y when a lies along x.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = glm::cross(Vec3(1.0f, 0.0f, 0.0f), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0.0f, 1.0f, 0.0f), a);
        return angle_axis(180.0f, axis);
    }
    const Vec3 c = glm::cross(a, b);
    // Normalising (1 + d, cross) halves the angle without trigonometry: at 90 degrees d = 0 and
    // the cross has length 1, so w becomes 0.7071, the cosine of 45.
    return normalise(Quat(1.0f + d, c.x, c.y, c.z));
}

// ---- matrices --------------------------------------------------------------

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(normalise(rotation));
    // Scaling the rotated columns stretches along the object's own axes, before rotation. With
    // scale (2,1,1), the point (1,0,0) lands at position plus the rotated (2,0,0).
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace engine
