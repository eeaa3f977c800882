// The character controller on floors, steps, walls and slopes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Moves a CharacterController over fixed geometry and checks where it stops, what it stands on and
// what it touches. Ground supplies a world with a floor whose top is at y = 0; its walk turns a
// velocity into one displacement per 0.02 s step, moves the character and only then steps the
// world. Tests that must see the hits or trigger events of each step walk one step at a time and
// read them before the next.
constexpr float kDt = 0.02f;
constexpr float kFall = -5.0f;  // metres per second, like a walker's gravity

ColliderDesc box(Vec3 size, bool trigger = false) {
    ColliderDesc d;
    d.shape = BoxShape{size};
    d.trigger = trigger;
    return d;
}

CharacterDesc walker(Vec3 at) {
    CharacterDesc d;
    d.radius = 0.4f;
    d.height = 1.8f;
    d.center = {0, 0.9f, 0};  // position at the feet
    d.step_offset = 0.3f;
    d.slope_limit = 45.0f;
    d.position = at;
    return d;
}

struct Ground {
    PhysicsWorld3D world;
    // Built from world, so world must stay declared above it.
    ColliderId floor = world.create_static_collider(box({40, 1, 40}), {0, -0.5f, 0}, Quat(1, 0, 0, 0));

    // Walks with a horizontal velocity (and falling) for some seconds.
    void walk(CharacterController& c, Vec3 velocity, float seconds) {
        // With kDt passed as seconds the quotient is exactly 1, so such a call makes a single
        // move.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            c.move((velocity + Vec3(0, kFall, 0)) * kDt);
            world.step(kDt);
        }
    }
};

TEST(PhysicsCharacter, GroundedOnAFloorAndNotInTheAir) {
    struct Case {
        float start_y;
        bool grounded;
    };
    // 0: placed exactly touching the floor, where a sweep starts in contact.
    for (const Case& c : {Case{0.0f, true}, Case{0.01f, true}, Case{1.0f, true}, Case{8.0f, false}}) {
        SCOPED_TRACE(c.start_y);
        Ground g;
        CharacterController character(g.world, walker({0, c.start_y, 0}));
        for (int frame = 0; frame < 3; ++frame) {  // grounded from the first frames, not sinking
            character.move(Vec3(0, kFall, 0) * kDt);
            // The character falls 0.1 a frame, so the start at 1.0 needs about ten frames to land
            // and is left out of these early checks.
            if (c.start_y < 0.5f) {
                EXPECT_TRUE(character.grounded()) << "frame " << frame;
                EXPECT_NEAR(character.position().y, 0.0f, 0.021f) << "frame " << frame;
            }
        }
        // With the three frames above this makes 28, a fall of at most 2.8: enough to land from
        // 1.0, while the start at 8.0 is still in the air near 5.2.
        g.walk(character, {0, 0, 0}, 0.5f);
        EXPECT_EQ(character.grounded(), c.grounded);
        if (c.grounded) {
            EXPECT_NEAR(character.position().y, 0.0f, 0.03f);
            ASSERT_FALSE(character.hits().empty());
            EXPECT_EQ(character.hits().back().collider.collider, g.floor);
        }
    }
}

TEST(PhysicsCharacter, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float step_height;
        bool climbs;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.step_height);
        Ground g;
        // The front face is at x = 2, so a character of radius 0.4 that cannot climb stops at 1.6.
        // One that can has 2 seconds at 2 units a second to get well onto the top, which spans 2
        // to 6.
        g.world.create_static_collider(box({4, c.step_height, 4}), {4, c.step_height / 2, 0}, Quat(1, 0, 0, 0));
        CharacterController character(g.world, walker({0, 0.02f, 0}));
        g.walk(character, {2, 0, 0}, 2.0f);
        if (c.climbs) {
            EXPECT_GT(character.position().x, 3.0f);
            EXPECT_NEAR(character.position().y, c.step_height, 0.03f);
            EXPECT_TRUE(character.grounded());
        } else {
            EXPECT_NEAR(character.position().x, 2.0f - 0.4f, 0.05f);
            EXPECT_NEAR(character.position().y, 0.0f, 0.03f);
            EXPECT_TRUE(character.flags().sides);
        }
    }
}

TEST(PhysicsCharacter, SlidesAlongAWall) {
    Ground g;
    const ColliderId wall = g.world.create_static_collider(box({1, 4, 40}), {2.5f, 2, 0}, Quat(1, 0, 0, 0));
    CharacterController character(g.world, walker({0, 0.02f, 0}));
    bool touched_wall = false;
    for (int i = 0; i < 100; ++i) {
        g.walk(character, {2, 0, 2}, kDt);
        for (const CharacterHit& hit : character.hits()) {
            // The floor is among the hits too, and its normal would fail the checks meant for the
            // wall.
            if (hit.collider.collider != wall) continue;
            touched_wall = true;
            EXPECT_NEAR(hit.normal.x, -1.0f, 1e-2f);
            EXPECT_GT(hit.move_direction.x, 0.0f);
        }
    }
    EXPECT_TRUE(touched_wall);
    EXPECT_NEAR(character.position().x, 2.0f - 0.4f, 0.05f);
    EXPECT_GT(character.position().z, 3.5f);  // close to the full 4 m along the wall
}

TEST(PhysicsCharacter, WalksUpSlopesOnlyBelowTheLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{30.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        Ground g;
        // A ramp whose top face starts at floor level at x = 1 and rises along +x.
        const float a = glm::radians(c.degrees);
        const Quat turn = glm::angleAxis(a, Vec3(0, 0, 1));
        const Vec3 along(std::cos(a), std::sin(a), 0), up(-std::sin(a), std::cos(a), 0);
        // along and up are the ramp's own x and y axes in world space. From the foot of the top
        // face at (1, 0, 0), half the length along it and half the thickness beneath it lead to
        // the centre: at 30 degrees about (9.91, 4.57, 0).
        const Vec3 centre = Vec3(1, 0, 0) + along * 10.0f - up * 0.5f;
        g.world.create_static_collider(box({20, 1, 10}), centre, turn);
        CharacterController character(g.world, walker({0, 0.02f, 0}));
        g.walk(character, {3, 0, 0}, 2.0f);
        if (c.climbs)
            EXPECT_GT(character.position().y, 1.5f);
        else
            EXPECT_LT(character.position().y, 0.35f);
    }
}

TEST(PhysicsCharacter, EntersTriggersAndIsHitByRays) {
    Ground g;
    const ColliderId zone = g.world.create_static_collider(box({2, 2, 2}, true), {3, 1, 0}, Quat(1, 0, 0, 0));
    CharacterController character(g.world, walker({0, 0.02f, 0}));
    bool entered = false;
    // The zone begins at x = 2, so the capsule reaches it at x = 1.6, after about 40 of the 100
    // steps.
    for (int i = 0; i < 100 && !entered; ++i) {
        g.walk(character, {2, 0, 0}, kDt);
        for (const TriggerEvent& e : g.world.trigger_events())
            entered |= e.phase == ContactPhase::Enter && e.a.collider == zone && e.b.collider == character.collider();
    }
    EXPECT_TRUE(entered);
    // The ray passes 1 above the feet, near the middle of the capsule, and skips triggers so that
    // only a solid collider can answer.
    const auto hit = g.world.raycast(character.position() + Vec3(0, 1, -5), {0, 0, 1}, 10, kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.collider, character.collider());
}

}  // namespace
}  // namespace engine
