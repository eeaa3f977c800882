/*
 * Pins down the conventions of the maths helpers: angles in degrees, +z forward, +x right and +y
 * up, and Euler angles applied in z, x, y order. Vectors and rotations are compared through
 * near_vec and same_rotation, which allow for float rounding. Many cases feed degenerate input,
 * such as zero vectors, zero time steps and parallel or opposite directions, and expect a finite,
 * defined result. smooth_damp carries its state in a velocity variable that the caller keeps and
 * passes back in.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

::testing::AssertionResult near_vec(Vec3 a, Vec3 b, float eps = kEps) {
    // A NaN component makes its comparison false, so the check fails instead of passing quietly.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult same_rotation(Quat a, Quat b, float eps_deg = 0.01f) {
    const float d = angle(a, b);
    if (d <= eps_deg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << d << " degrees: (" << a.w << ", " << a.x << ", " << a.y
           << ", " << a.z << ") vs (" << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

bool finite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

const Vec3 kForward(0, 0, 1), kRight(1, 0, 0), kUp(0, 1, 0);

TEST(Math, EulerRoundTrip) {
    // Pitch stays within 90 degrees either way, where the angles come back as given apart from
    // whole turns. A pitch of 100 would describe the same rotation as 80 with yaw and roll turned
    // by 180.
    const Vec3 cases[] = {{0, 0, 0},      {0, 90, 0},     {30, 0, 0},     {0, 0, 45},
                          {10, 20, 30},   {-45, 170, 5},  {80, 270, 359}, {-89, 1, 2},
                          {89, 359, 180}, {45, -90, -30}, {0, 720.5f, 0}, {-10, -10, -10},
                          {60, 135, 90}};
    for (const Vec3 in : cases) {
        SCOPED_TRACE(::testing::Message() << in.x << ", " << in.y << ", " << in.z);
        const Vec3 out = to_euler(euler(in));
        for (int i = 0; i < 3; ++i) {
            // Results lie from 0 up to but not including 360, so they are compared modulo a turn:
            // -45 returns as 315, and delta_angle sees 0 between them.
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
            EXPECT_NEAR(delta_angle(in[i], out[i]), 0.0f, 0.02f) << "component " << i;
        }
        EXPECT_TRUE(same_rotation(euler(out), euler(in)));
    }
}

TEST(Math, EulerOrderIsZThenXThenY) {
    const Vec3 e(20, 50, 70);
    // The rightmost factor acts on a vector first, hence z, then x, then y.
    const Quat expected =
        angle_axis(e.y, kUp) * angle_axis(e.x, kRight) * angle_axis(e.z, kForward);
    EXPECT_TRUE(same_rotation(euler(e), expected));
    EXPECT_TRUE(same_rotation(euler(e.x, e.y, e.z), expected));
}

TEST(Math, EulerAtGimbalLockStaysValid) {
    // Straight down: the roll folds into the yaw, the rotation is the same.
    const Quat q = euler(90, 30, 20);
    // Yaw and roll now turn about the same axis, so their split is not unique; only the pitch and
    // the whole rotation are checked.
    const Vec3 out = to_euler(q);
    EXPECT_NEAR(out.x, 90.0f, 0.05f);
    EXPECT_TRUE(same_rotation(euler(out), q, 0.05f));
}

TEST(Math, Directions) {
    EXPECT_TRUE(near_vec(euler(0, 90, 0) * kForward, kRight));
    EXPECT_TRUE(near_vec(forward(euler(0, 90, 0)), kRight));
    EXPECT_TRUE(near_vec(angle_axis(90, kUp) * kForward, kRight));
    EXPECT_TRUE(near_vec(angle_axis(90, Vec3(0, 5, 0)) * kForward, kRight));  // unnormalised axis
    // Positive pitch looks down, positive roll tips the up vector to the left.
    EXPECT_TRUE(near_vec(forward(euler(90, 0, 0)), Vec3(0, -1, 0)));
    EXPECT_TRUE(near_vec(up(euler(0, 0, 90)), Vec3(-1, 0, 0)));
    const Quat q = euler(10, 20, 30);
    EXPECT_TRUE(near_vec(right(q), q * kRight));
    EXPECT_TRUE(near_vec(up(q), q * kUp));
    // A zero axis has no direction and gives no rotation.
    EXPECT_TRUE(same_rotation(angle_axis(30, Vec3(0)), identity_rotation()));
}

TEST(Math, Inverse) {
    const Quat q = euler(10, 20, 30);
    EXPECT_TRUE(same_rotation(inverse(q) * q, identity_rotation()));
    EXPECT_TRUE(near_vec(inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3)));
    EXPECT_TRUE(same_rotation(inverse(Quat(0, 0, 0, 0)), identity_rotation()));
}

TEST(Math, Look) {
    EXPECT_TRUE(same_rotation(look(Vec3(1, 0, 0)), euler(0, 90, 0)));
    EXPECT_TRUE(same_rotation(look(Vec3(0, 0, 1)), identity_rotation()));
    EXPECT_TRUE(same_rotation(look(Vec3(0, 0, -3)), euler(0, 180, 0)));
    EXPECT_TRUE(same_rotation(look(Vec3(0, 0, 0)), identity_rotation()));
    // Too short to have a usable direction, so it is treated like zero.
    EXPECT_TRUE(same_rotation(look(Vec3(1e-7f, 0, 0)), identity_rotation()));
    // Up tilts with the view but stays upright-ish; forward is the direction.
    const Vec3 dir = glm::normalize(Vec3(1, 1, 1));
    const Quat q = look(dir);
    EXPECT_TRUE(near_vec(forward(q), dir));
    EXPECT_GT(up(q).y, 0.0f);
    EXPECT_NEAR(right(q).y, 0.0f, kEps);
    // A custom up: looking forward with up = right rolls by -90.
    EXPECT_TRUE(near_vec(up(look(kForward, kRight)), kRight));
    // Parallel to up: still a valid unit rotation whose forward is the direction.
    for (const Vec3 d : {Vec3(0, 1, 0), Vec3(0, -2, 0)}) {
        // With the view along up, the cross product of the two vanishes and nothing fixes the
        // roll. Only finiteness, unit length and the forward vector are required; d may be longer
        // than 1, hence the normalise.
        const Quat p = look(d);
        ASSERT_TRUE(finite(p));
        EXPECT_NEAR(glm::length(glm::vec4(p.x, p.y, p.z, p.w)), 1.0f, kEps);
        EXPECT_TRUE(near_vec(forward(p), normalise(d)));
    }
    EXPECT_TRUE(near_vec(forward(look(kRight, Vec3(0))), kRight));  // zero up
}

TEST(Math, Slerp) {
    const Quat a = identity_rotation();
    const Quat b = euler(0, 90, 0);
    EXPECT_TRUE(same_rotation(slerp(a, b, 0), a));
    EXPECT_TRUE(same_rotation(slerp(a, b, 1), b));
    EXPECT_TRUE(same_rotation(slerp(a, b, 0.5f), euler(0, 45, 0)));
    // slerp clamps t to the range 0 to 1; slerp_unclamped carries on past the ends, so 2 gives 180
    // degrees and -0.5 gives -45.
    EXPECT_TRUE(same_rotation(slerp(a, b, -1), a));
    EXPECT_TRUE(same_rotation(slerp(a, b, 2), b));
    EXPECT_TRUE(same_rotation(slerp_unclamped(a, b, 2), euler(0, 180, 0)));
    EXPECT_TRUE(same_rotation(slerp_unclamped(a, b, -0.5f), euler(0, -45, 0)));
    // Shortest arc even when the second is the negated form.
    const Quat neg(-b.w, -b.x, -b.y, -b.z);
    // Without flipping the sign, halfway to the negated form would be a yaw of -135 instead of 45.
    EXPECT_TRUE(same_rotation(slerp(a, neg, 0.5f), euler(0, 45, 0)));
    // Nearly equal rotations stay unit and finite.
    const Quat c = slerp(a, euler(0, 0.001f, 0), 0.5f);
    EXPECT_TRUE(finite(c));
    EXPECT_NEAR(glm::dot(c, c), 1.0f, kEps);
}

TEST(Math, Angles) {
    EXPECT_NEAR(angle(identity_rotation(), euler(0, 90, 0)), 90.0f, kEps);
    EXPECT_NEAR(angle(euler(0, 10, 0), euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(angle(identity_rotation(), euler(0, 180, 0)), 180.0f, 1e-3f);
    EXPECT_NEAR(angle(euler(5, 6, 7), euler(5, 6, 7)), 0.0f, 0.01f);
    EXPECT_NEAR(angle(kForward, kRight), 90.0f, kEps);
    EXPECT_NEAR(angle(kForward, -kForward), 180.0f, kEps);
    EXPECT_NEAR(angle(kForward, Vec3(0, 0, 5)), 0.0f, kEps);
    EXPECT_NEAR(angle(Vec3(1, 1, 0), kRight), 45.0f, kEps);
    EXPECT_EQ(angle(Vec3(0), kRight), 0.0f);
    EXPECT_NEAR(signed_angle(kForward, kRight, kUp), 90.0f, kEps);
    // The sign follows the turn about the third argument, so reversing either the turn or the axis
    // flips it.
    EXPECT_NEAR(signed_angle(kForward, -kRight, kUp), -90.0f, kEps);
    EXPECT_NEAR(signed_angle(kForward, kRight, -kUp), -90.0f, kEps);
    EXPECT_NEAR(signed_angle(kForward, Vec3(-1, 0, -1), kUp), -135.0f, kEps);
}

TEST(Math, RotateTowardsStepsWithoutOvershoot) {
    const Quat from = identity_rotation();
    const Quat to = euler(0, 90, 0);
    Quat q = from;
    for (int i = 1; i <= 8; ++i) {
        q = rotate_towards(q, to, 10);
        EXPECT_NEAR(angle(from, q), 10.0f * i, 1e-2f);
    }
    q = rotate_towards(q, to, 50);  // 10 left: lands exactly, no overshoot
    EXPECT_TRUE(same_rotation(q, to));
    EXPECT_TRUE(same_rotation(rotate_towards(q, to, 5), to));
    EXPECT_TRUE(same_rotation(rotate_towards(from, to, 0), from));
    // Negative moves away, but no further than the opposite rotation.
    EXPECT_NEAR(angle(rotate_towards(from, to, -30), to), 120.0f, 1e-2f);
    // Backing off 30 from 90 gave 120; 500 is cut at 180, the furthest two rotations can be apart.
    EXPECT_NEAR(angle(rotate_towards(from, to, -500), to), 180.0f, 1e-2f);
}

TEST(Math, FromToRotation) {
    EXPECT_TRUE(same_rotation(from_to_rotation(kForward, kRight), euler(0, 90, 0)));
    EXPECT_TRUE(
        near_vec(from_to_rotation(Vec3(1, 2, 3), Vec3(-3, 1, 0.5f)) * normalise(Vec3(1, 2, 3)),
                 normalise(Vec3(-3, 1, 0.5f))));
    EXPECT_TRUE(same_rotation(from_to_rotation(kUp, Vec3(0, 4, 0)), identity_rotation()));
    // Opposite vectors have a zero cross product and many valid axes. Several directions are tried
    // because a fixed helper axis could be parallel to one of them; just the outcome, v landing on
    // -v, is checked.
    for (const Vec3 v : {kForward, kRight, kUp, normalise(Vec3(1, 1, 1))}) {
        const Quat q = from_to_rotation(v, -v);
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(near_vec(q * v, -v));
    }
    EXPECT_TRUE(same_rotation(from_to_rotation(Vec3(0), kUp), identity_rotation()));
}

TEST(Math, MoveTowards) {
    EXPECT_FLOAT_EQ(move_towards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(move_towards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(move_towards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(move_towards(5, 5, 0), 5);
    EXPECT_TRUE(near_vec(move_towards(Vec3(0), Vec3(10, 0, 0), 4), Vec3(4, 0, 0)));
    EXPECT_TRUE(near_vec(move_towards(Vec3(0), Vec3(3, 4, 0), 10), Vec3(3, 4, 0)));
    // Start and goal coincide, where dividing by the distance would give NaN.
    EXPECT_TRUE(near_vec(move_towards(Vec3(1), Vec3(1), 0), Vec3(1)));
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    for (const float target : {10.0f, -7.5f}) {
        // v is read and updated by each call, so it must persist through the loop; 0 means
        // starting at rest.
        float x = 0, v = 0;
        for (int i = 0; i < 600; ++i) {
            const float prev = x;
            x = smooth_damp(x, target, v, 0.3f, 1.0f / 60.0f);
            // Moves towards the target monotonically and never passes it.
            if (target > 0) {
                EXPECT_GE(x, prev);
                EXPECT_LE(x, target);
            } else {
                EXPECT_LE(x, prev);
                EXPECT_GE(x, target);
            }
        }
        EXPECT_NEAR(x, target, 1e-3f);
    }
    // Started with a velocity towards and past the target: clipped at the target.
    float v = 1000;
    // Clipping must also clear the velocity, or the next call would push on past the target.
    EXPECT_FLOAT_EQ(smooth_damp(0, 1, v, 0.1f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    // Guards: zero smoothing time, zero dt, max speed.
    v = 0;
    const float a = smooth_damp(0, 5, v, 0, 0.02f);
    EXPECT_TRUE(std::isfinite(a) && std::isfinite(v));
    EXPECT_LE(a, 5.0f);
    v = 2;
    // No time passes, so both value and velocity stay as they are.
    EXPECT_EQ(smooth_damp(3, 5, v, 0.5f, 0), 3.0f);
    EXPECT_EQ(v, 2.0f);
    v = 0;
    const float limited = smooth_damp(0, 100, v, 1.0f, 0.1f, 1.0f);
    EXPECT_GT(limited, 0.0f);
    EXPECT_LE(limited, 0.1f + 1e-5f);  // at most max_speed * dt

    Vec3 p(0), vel(0);
    const Vec3 goal(3, -4, 12);
    for (int i = 0; i < 600; ++i) {
        p = smooth_damp(p, goal, vel, 0.25f, 1.0f / 60.0f);
        // The start is the origin and the goal lies 13 away, so a distance above 13 would mean
        // overshoot.
        EXPECT_LE(distance(Vec3(0), p), glm::length(goal) + 1e-4f);
    }
    EXPECT_TRUE(near_vec(p, goal, 1e-3f));
    Vec3 vel0(0);
    EXPECT_TRUE(near_vec(smooth_damp(Vec3(1), goal, vel0, 0.25f, 0.0f), Vec3(1)));
}

TEST(Math, AngleHelpersAcross360) {
    struct Case {
        float a, b, delta;
    };
    // The range is open at -180 and closed at 180: 0 to -180 gives 180, and 0 to 181 gives -179.
    // In the last row, wrapping -1e-7 upwards by a turn rounds to 360 in float, yet the answer
    // must still be near 0.
    const Case cases[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180},    {0, -180, 180},
                          {0, 540, 180},  {720, 45, 45},  {-170, 170, -20}, {90, 90, 0},
                          {0, 181, -179}, {1e-7f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b);
        const float d = delta_angle(c.a, c.b);
        EXPECT_NEAR(d, c.delta, 1e-3f);
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // Half of the 20 degree arc is added to 350; the result is not wrapped, so 360 is expected
    // rather than 0.
    EXPECT_NEAR(lerp_angle(350, 10, 0.5f), 360.0f, 1e-3f);
    EXPECT_NEAR(lerp_angle(10, 350, 0.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(lerp_angle(0, 90, 2.0f), 90.0f, 1e-3f);  // t clamped
}

TEST(Math, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, ping;
    };
    // ping_pong runs up and back with a period of twice the length: t 4 in length 3 repeats at 1,
    // but on the way back it is at 6 - 4 = 2. Lengths of 0 or below give 0.
    const Case cases[] = {{0, 3, 0, 0},  {1, 3, 1, 1},          {3, 3, 0, 3}, {4, 3, 1, 2},
                          {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f}, {5, 3, 2, 1}, {6, 3, 0, 0},
                          {2, 0, 0, 0},  {2, -1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t << " in " << c.length);
        EXPECT_NEAR(repeat(c.t, c.length), c.repeat, 1e-5f);
        EXPECT_NEAR(ping_pong(c.t, c.length), c.ping, 1e-5f);
    }
    // 360 minus 1e-9 rounds to 360 in float, which would break the rule that repeat stays below
    // length.
    EXPECT_LT(repeat(-1e-9f, 360), 360.0f);
    EXPECT_EQ(repeat(std::numeric_limits<float>::infinity(), 2), 0.0f);
    EXPECT_EQ(repeat(std::numeric_limits<float>::quiet_NaN(), 2), 0.0f);
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(clamp01(-1), 0);
    EXPECT_EQ(clamp01(2), 1);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(lerp(2, 4, 5), 4);
    EXPECT_FLOAT_EQ(lerp(2, 4, -5), 2);
    EXPECT_FLOAT_EQ(lerp_unclamped(2, 4, 2), 6);
    EXPECT_FLOAT_EQ(inverse_lerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(inverse_lerp(2, 4, 10), 1);
    EXPECT_FLOAT_EQ(inverse_lerp(4, 2, 3.5f), 0.25f);
    // Equal ends would divide 0 by 0; the result is 0 instead.
    EXPECT_EQ(inverse_lerp(3, 3, 3), 0);
    const float big = std::numeric_limits<float>::max();
    // big minus -big overflows a float, which must not reach the result as infinity or NaN.
    EXPECT_TRUE(std::isfinite(inverse_lerp(-big, big, big)));
    EXPECT_EQ(inverse_lerp(0, 1e-44f, big), 1.0f);  // a huge ratio, clamped before narrowing
}

TEST(Math, VectorHelpers) {
    EXPECT_TRUE(near_vec(normalise(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)));
    EXPECT_EQ(normalise(Vec3(0)), Vec3(0));
    EXPECT_EQ(normalise(Vec3(1e-6f, 0, 0)), Vec3(0));
    // The cut-off looks at the length, not at single components, and lies somewhere between 7e-6
    // and 2e-5.
    EXPECT_EQ(normalise(Vec3(5e-6f, 5e-6f, 0)), Vec3(0));  // length 7e-6
    EXPECT_TRUE(near_vec(normalise(Vec3(2e-5f, 0, 0)), Vec3(1, 0, 0)));
    const float big = std::numeric_limits<float>::max();
    // Squaring this component overflows a float, so a length computed plainly in float would be
    // infinite.
    EXPECT_TRUE(near_vec(normalise(Vec3(big, 0, 0)), Vec3(1, 0, 0)));
    EXPECT_TRUE(near_vec(lerp(Vec3(0), Vec3(10), 0.3f), Vec3(3)));
    EXPECT_TRUE(near_vec(lerp(Vec3(0), Vec3(10), 3), Vec3(10)));
    EXPECT_TRUE(near_vec(lerp_unclamped(Vec3(0), Vec3(10), 2), Vec3(20)));
    EXPECT_FLOAT_EQ(distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5);
    EXPECT_TRUE(near_vec(project_on_plane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3)));
    // A zero normal removes nothing here and keeps nothing in project, so the two parts still add
    // up to the vector.
    EXPECT_TRUE(near_vec(project_on_plane(Vec3(1, 2, 3), Vec3(0)), Vec3(1, 2, 3)));
    // The dot product is 10 and the squared length of the normal 25, so 10/25 of (0, 5, 0) gives y
    // 2; without that division a longer normal would change the result.
    EXPECT_TRUE(near_vec(project(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(0, 2, 0)));
    EXPECT_TRUE(near_vec(project(Vec3(1, 2, 3), Vec3(0)), Vec3(0)));
    EXPECT_TRUE(near_vec(reflect(Vec3(1, -1, 0), kUp), Vec3(1, 1, 0)));
}

TEST(Math, Trs) {
    const Vec3 pos(1, 2, 3), scale(2, 3, 4);
    const Quat rot = euler(0, 90, 0);
    const Mat4 m = trs(pos, rot, scale);
    const Vec3 p(1, 1, 1);
    // A w of 1 lets the translation act. Scaling gives (2, 3, 4), the yaw turns that into (4, 3,
    // -2), and the offset makes (5, 5, 1); another order would give another point.
    const Vec4 got = m * Vec4(p, 1);
    EXPECT_TRUE(near_vec(Vec3(got), pos + rot * (scale * p)));
    EXPECT_TRUE(near_vec(Vec3(trs(Vec3(0), identity_rotation(), Vec3(1)) * Vec4(p, 1)), p));
}

}  // namespace
}  // namespace engine
