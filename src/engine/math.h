#pragma once
// The engine's math helpers over GLM.
//
// Conventions: left-handed, y up, z forward, x right; every angle is in degrees.
// A positive rotation about an axis turns clockwise when looking along that axis, so
// +90 degrees about y turns forward (0,0,1) to right (1,0,0).
//
// Every division is guarded: no function here returns NaN or infinity for finite
// input (a zero length, a zero smoothing time or a zero vector gives the documented
// fallback instead).
#include <limits>

#include "engine/math_types.h"

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- scalars ---------------------------------------------------------------

float clamp(float value, float lo, float hi);
float clamp01(float value);
// Linear interpolation from a to b; t is clamped to [0, 1].
float lerp(float a, float b, float t);
float lerp_unclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverse_lerp(float a, float b, float value);
// Moves current towards target by at most max_delta, never past it. A negative
// max_delta moves away from the target.
float move_towards(float current, float target, float max_delta);
// Wraps t into [0, length). Length <= 0, or a non-finite argument, gives 0.
float repeat(float t, float length);
// Goes back and forth between 0 and length as t grows. Length <= 0 gives 0.
float ping_pong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float delta_angle(float current, float target);
// Interpolates between two angles in degrees along the shortest way; t clamped.
float lerp_angle(float a, float b, float t);
// Critically damped spring towards target (the usual 0.48 / 0.235 polynomial
// approximation of exp). Never overshoots the target. smooth_time is raised to at
// least 0.0001; dt <= 0 leaves current and velocity as they are; a negative max_speed
// counts as 0.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = kInfinity);

// ---- vectors ---------------------------------------------------------------

// Unit vector along v; the zero vector when the length of v is <= 0.00001.
Vec3 normalise(Vec3 v);
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);
float distance(Vec3 a, Vec3 b);
// Moves current towards target by at most max_distance, never past it.
Vec3 move_towards(Vec3 current, Vec3 target, float max_distance);
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed = kInfinity);
// v without its component along normal (normal need not be unit; a zero normal gives v).
Vec3 project_on_plane(Vec3 v, Vec3 plane_normal);
// v's component along on_normal (a zero on_normal gives the zero vector).
Vec3 project(Vec3 v, Vec3 on_normal);
// Reflects direction off the plane of a unit normal.
Vec3 reflect(Vec3 direction, Vec3 normal);
// Unsigned angle between two vectors in degrees, 0..180 (0 if either is zero).
float angle(Vec3 from, Vec3 to);
// The angle from `from` to `to`, positive when the turn is positive about axis
// (clockwise looking along axis): signed_angle(forward, right, up) == +90.
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);

// ---- rotations -------------------------------------------------------------

inline Quat identity_rotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation by Euler angles: z first, then x, then y (q = qy * qx * qz).
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// Euler angles of a rotation, each in [0, 360). Round trips with euler() for pitch
// (x) in (-90, 90); at +-90 the roll (z) reads 0 and the yaw takes the whole turn.
Vec3 to_euler(Quat q);
// Rotation of deg degrees about axis (need not be unit; a zero axis gives identity).
Quat angle_axis(float deg, Vec3 axis);
Vec3 forward(Quat q);  // q * (0,0,1)
Vec3 right(Quat q);    // q * (1,0,0)
Vec3 up(Quat q);       // q * (0,1,0)
// Unit quaternion along q; identity for a zero quaternion.
Quat normalise(Quat q);
// Inverse rotation (identity for a zero quaternion).
Quat inverse(Quat q);
// Rotation whose forward is dir and whose up is as close to `up` as possible.
// A zero direction gives the identity; a direction parallel to up still gives a
// valid rotation (the shortest turn from forward onto dir).
Quat look(Vec3 dir, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
// Spherical interpolation along the shortest arc; t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerp_unclamped(Quat a, Quat b, float t);
// Turns from towards to by at most max_deg degrees, never past it.
Quat rotate_towards(Quat from, Quat to, float max_deg);
// Angle between two rotations in degrees, 0..180.
float angle(Quat a, Quat b);
// Shortest rotation that turns direction from onto direction to (identity if either
// is zero); opposite directions turn 180 degrees about an axis perpendicular to from.
Quat from_to_rotation(Vec3 from, Vec3 to);

// ---- matrices --------------------------------------------------------------

// Translation * rotation * scale.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace engine
