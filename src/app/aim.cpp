#include "app/aim.h"

#include <algorithm>
#include <cmath>

#include "controls/joystick_common.h"
#include "engine/math.h"
#include "engine/object.h"

namespace app {

namespace {
// The eye closes most of a gap in this time: quick enough to follow a helicopter, slow
// enough that the frame-to-frame correction stays small and never overshoots.
constexpr float kSettleSeconds = 0.15f;
constexpr float kScreenMargin = 4;  // pixels the finger keeps from the edges
constexpr float kDamping = 0.01f;   // of the carrier solve, in (error per degree) squared

AimError angles_of(engine::Vec3 d) {
    return {std::atan2(d.x, d.z) * engine::kRad2Deg, std::atan2(-d.y, std::hypot(d.x, d.z)) * engine::kRad2Deg};
}

// The aim error once `carrier` has turned `degrees` about its own `axis`, the eye with it.
AimError error_after_turn(const engine::Transform& eye, engine::Vec3 point, const engine::Transform& carrier,
                          engine::Vec3 axis, float degrees) {
    const engine::Quat turn = engine::angle_axis(degrees, carrier.rotation() * axis);
    const engine::Vec3 pivot = carrier.position();
    const engine::Vec3 eye_at = pivot + turn * (eye.position() - pivot);
    return angles_of(glm::inverse(turn * eye.rotation()) * (point - eye_at));
}

engine::Vec2 change_per_degree(AimError before, AimError after, float degrees) {
    return {engine::delta_angle(before.yaw, after.yaw) / degrees, (after.pitch - before.pitch) / degrees};
}

}  // namespace

float AimError::size() const { return std::hypot(yaw, pitch); }

AimError aim_error(const engine::Transform& eye, engine::Vec3 point) {
    return angles_of(eye.inverse_transform_direction(point - eye.position()));
}

StickResponse stick_response(const engine::Transform& eye, engine::Vec3 point, const engine::Transform& yaw_carrier,
                             const engine::Transform& pitch_carrier) {
    constexpr float kProbe = 0.5f;  // degrees: small against the turns, large against rounding
    const AimError now = aim_error(eye, point);
    return {change_per_degree(now, error_after_turn(eye, point, yaw_carrier, {0, 1, 0}, kProbe), kProbe),
            change_per_degree(now, error_after_turn(eye, point, pitch_carrier, {1, 0, 0}, kProbe), kProbe)};
}

Stick stick_on_screen(int width, int height, float zoom) {
    Stick s;
    s.zoom = zoom;
    s.base = {std::floor(static_cast<float>(width) * 0.25f), std::floor(static_cast<float>(height) * 0.5f)};
    const float half = static_cast<float>(width / 2);  // the joystick's own split, in whole pixels
    s.reach = {std::max(0.0f, std::min(s.base.x, half - s.base.x) - kScreenMargin),
               std::max(0.0f, std::min(s.base.y, static_cast<float>(height) - s.base.y) - kScreenMargin)};
    return s;
}

engine::Vec2 knob_offset(AimError error, AimError drift, float dt, const Stick& stick, const StickResponse& response) {
    if (!(stick.zoom > 0) || stick.passes <= 0) return {0, 0};
    // The error should fall at error / settle while the aim point's own drift adds to it.
    const float settle = std::max(kSettleSeconds, dt);
    const engine::Vec2 wanted{-(error.yaw / settle + drift.yaw), -(error.pitch / settle + drift.pitch)};
    // Carrier turn rates r with J r = wanted, J's columns the response; damped, so that a
    // carrier that hardly moves the aim (the pitch of a view turned side-on) is not
    // pulled without end.
    const engine::Vec2 a = response.per_yaw, b = response.per_pitch;
    const float m11 = a.x * a.x + b.x * b.x + kDamping, m12 = a.x * a.y + b.x * b.y,
                m22 = a.y * a.y + b.y * b.y + kDamping;
    const float det = m11 * m22 - m12 * m12;
    if (!(det > 0)) return {0, 0};
    const engine::Vec2 u{(m22 * wanted.x - m12 * wanted.y) / det, (m11 * wanted.y - m12 * wanted.x) / det};
    const engine::Vec2 rate{a.x * u.x + a.y * u.y, b.x * u.x + b.y * u.y};  // degrees a second
    engine::Vec2 offset = rate * controls::kPixelsPerDegree / (static_cast<float>(stick.passes) * stick.zoom);
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return {0, 0};
    // One scale for both axes keeps the direction of the pull.
    float scale = 1;
    if (std::abs(offset.x) > stick.reach.x) scale = stick.reach.x / std::abs(offset.x);
    if (std::abs(offset.y) * scale > stick.reach.y) scale = stick.reach.y / std::abs(offset.y);
    return offset * scale;
}

engine::Vec3 lead_point(engine::Vec3 muzzle, engine::Vec3 position, engine::Vec3 velocity, float speed) {
    // |d + v t| = s t: (v.v - s^2) t^2 + 2 (d.v) t + d.d = 0, the earliest t > 0.
    const engine::Vec3 d = position - muzzle;
    const float a = glm::dot(velocity, velocity) - speed * speed;
    const float b = 2 * glm::dot(d, velocity);
    const float c = glm::dot(d, d);
    float t = -1;
    if (std::abs(a) < 1e-6f) {
        if (b < 0) t = -c / b;
    } else {
        const float disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const float root = std::sqrt(disc);
            const float t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
            t = std::min(t1, t2) > 0 ? std::min(t1, t2) : std::max(t1, t2);
        }
    }
    if (!(t > 0) || !std::isfinite(t)) return position;
    return position + velocity * t;
}

}  // namespace app
