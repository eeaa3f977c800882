/*
 * Runs a 2D physics world through its public calls and checks what comes back: contact
 * notifications, velocities, positions and the validity of ids. The fixture holds a world with
 * gravity off, a step counter and a list; its listener appends a copy of each event stamped with
 * the counter, so a test creates bodies, calls run() and then reads the list. One test installs
 * its own listener to change the world from inside a notification, and the bullet test builds
 * separate worlds. Expected numbers follow from speeds, the fixed step length and the collider
 * sizes, so changing one of these means working out the others again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/log.h"
#include "engine/physics2d/physics_world_2d.h"

namespace engine {
namespace {

// Fifty steps make one second. A ball at 5 m/s moves 0.1 m a step, and the step counts passed to
// run() below rely on that.
constexpr float kStep = 0.02f;

// The event is stored by value because the listener only receives a reference to it.
struct Seen {
    int step;
    ContactEvent2D event;
};

// A world without gravity (as the brick-and-ball game plays) that records every notification.
class Physics2DTest : public ::testing::Test {
protected:
    PhysicsWorld2D world;
    std::vector<Seen> seen;
    // Counts steps across several run() calls, so run(3) followed by run(1) reports the last
    // notifications as step 4.
    int steps = 0;

    void SetUp() override {
        world.set_gravity(Vec2(0.0f));
        // The lambda reads the counter at the moment of the call, so it must be raised before the
        // world is stepped.
        world.set_listener([this](const ContactEvent2D& e) { seen.push_back({steps, e}); });
    }

    void run(int count) {
        for (int i = 0; i < count; ++i) {
            // Raised first, so notifications sent from inside the step carry its number, counting
            // from 1.
            ++steps;
            world.step(kStep);
        }
    }

    // Makes a body with a circle of radius 0.5, so it touches a surface when its centre is half a
    // metre away. Friction is zero so that a bounce changes only the speed along the contact
    // normal.
    BodyId2D ball(Vec2 position, Vec2 velocity, float restitution = 1.0f, int layer = 0) {
        BodyDef2D def;
        def.position = position;
        def.velocity = velocity;
        const BodyId2D b = world.create_body(def);
        ColliderDef2D c = ColliderDef2D::circle(0.5f);
        c.restitution = restitution;
        c.friction = 0.0f;
        c.layer = layer;
        world.add_collider(b, c);
        return b;
    }

    // Takes the collider by value because it overwrites the friction. It returns the collider's
    // id, since that is what events are compared with; body_of() leads back to the body.
    ColliderId2D fixed(Vec2 position, ColliderDef2D collider) {
        BodyDef2D def;
        def.type = BodyType2D::Static;
        def.position = position;
        collider.friction = 0.0f;
        return world.add_collider(world.create_body(def), collider);
    }

    // The size is the full width and height: a box 2 wide at x = 3 reaches from 2 to 4.
    ColliderId2D trigger_box(Vec2 position, Vec2 size, int layer = 0) {
        ColliderDef2D c = ColliderDef2D::box(size);
        c.trigger = true;
        c.layer = layer;
        return fixed(position, c);
    }

    int count(ContactPhase2D phase) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Seen& s : seen) n += s.event.phase == phase;
        return n;
    }
};

struct BounceCase {
    const char* name;
    // Given relative to its body, which the test puts at x = 3. A box 1 wide and an edge at -0.5
    // therefore both present their surface at x = 2.5.
    ColliderDef2D wall;
    float restitution;
    float expected_vx;  // after the bounce, from 5 m/s head on
};
// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct.
void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

class Physics2DBounceTest : public Physics2DTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Physics2DBounceTest, BallLeavesTheWallWithItsRestitution) {
    const BounceCase& c = GetParam();
    const BodyId2D b = ball(Vec2(0, 0), Vec2(5, 0), c.restitution);
    fixed(Vec2(3, 0), c.wall);
    // The ball's rim starts at 0.5 and the wall at 2.5, so the 2 m gap closes in 0.4 s, about 20
    // steps. The other 40 leave time for the rebound.
    run(60);

    EXPECT_NEAR(world.velocity(b).x, c.expected_vx, 0.05f);
    EXPECT_NEAR(world.velocity(b).y, 0.0f, 1e-4f);
    // Fatal on failure, because front() below must not be called on an empty list.
    ASSERT_EQ(count(ContactPhase2D::Enter), 1);
    const ContactEvent2D& enter = seen.front().event;
    EXPECT_EQ(enter.phase, ContactPhase2D::Enter);
    EXPECT_FALSE(enter.trigger);
    EXPECT_EQ(enter.body_a, b);  // the ball's collider was made first
    EXPECT_EQ(enter.point_count, 1);
    EXPECT_NEAR(enter.points[0].x, 2.5f, 0.02f);  // where they met, not where the rebound left them
    EXPECT_NEAR(enter.normal.x, 1.0f, 1e-4f);  // from the ball towards the wall
    // The wall's velocity minus the ball's, as they met: not the rebound.
    EXPECT_NEAR(enter.relative_velocity.x, -5.0f, 1e-3f);
    // A ball with restitution 0 has no rebound speed to carry it away, so an end of contact is
    // required only of the cases that bounce.
    if (c.expected_vx < -1.0f) {
        EXPECT_EQ(count(ContactPhase2D::Exit), 1);
    }
}

// The last argument turns each case into a test name suffix, which GoogleTest requires to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, Physics2DBounceTest,
    ::testing::Values(BounceCase{"box_elastic", ColliderDef2D::box(Vec2(1, 10)), 1.0f, -5.0f},
                      BounceCase{"box_half", ColliderDef2D::box(Vec2(1, 10)), 0.5f, -2.5f},
                      BounceCase{"box_dead", ColliderDef2D::box(Vec2(1, 10)), 0.0f, 0.0f},
                      BounceCase{"edge_elastic", ColliderDef2D::edge(Vec2(-0.5f, -5), Vec2(-0.5f, 5)), 1.0f, -5.0f}),
    [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, TriggerEntersOnceStaysEveryStepAndExitsOnce) {
    const BodyId2D b = ball(Vec2(0, 0), Vec2(5, 0));
    const ColliderId2D t = trigger_box(Vec2(3, 0), Vec2(2, 2));
    run(80);  // 8 m: through and out the far side

    // An exact comparison: crossing the trigger must not change the velocity even by rounding.
    EXPECT_EQ(world.velocity(b), Vec2(5, 0));  // triggers never push
    ASSERT_EQ(count(ContactPhase2D::Enter), 1);
    ASSERT_EQ(count(ContactPhase2D::Exit), 1);
    const Seen& enter = seen.front();
    const Seen& exit = seen.back();
    EXPECT_TRUE(enter.event.trigger);
    EXPECT_EQ(enter.event.collider_b, t);
    EXPECT_EQ(exit.event.phase, ContactPhase2D::Exit);
    // One stay on every step in between, in order.
    EXPECT_EQ(count(ContactPhase2D::Stay), exit.step - enter.step - 1);
    EXPECT_GT(exit.step - enter.step, 25);  // 3 m of overlap at 5 m/s is 30 steps
    // Skips the first and last entries, checked above. Writing i + 1 < size() rather than i <
    // size() - 1 avoids unsigned wrap-around on an empty list.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].event.phase, ContactPhase2D::Stay);
        EXPECT_EQ(seen[i].step, enter.step + static_cast<int>(i));
    }
}

TEST_F(Physics2DTest, RestingBodyKeepsStayingInATrigger) {
    ball(Vec2(0, 0), Vec2(0, 0));
    trigger_box(Vec2(0, 0), Vec2(3, 3));
    run(100);  // long past the time bodies fall asleep
    EXPECT_EQ(count(ContactPhase2D::Enter), 1);
    // One hundred steps give one Enter on the first and a Stay on each of the 99 that follow.
    EXPECT_EQ(count(ContactPhase2D::Stay), 99);
    EXPECT_EQ(count(ContactPhase2D::Exit), 0);
}

// All three triggers cover the ball from the start, so the first step can only be ordered by
// creation. The second step then mixes the phases: one pair begins, two continue and one ends.
TEST_F(Physics2DTest, NotificationsComeByPhaseThenCreationOrder) {
    const BodyId2D b = ball(Vec2(0, 0), Vec2(0, 0));
    const ColliderId2D t1 = trigger_box(Vec2(0, 0), Vec2(2, 2));
    const ColliderId2D t2 = trigger_box(Vec2(0, 0), Vec2(2, 2));
    const ColliderId2D t3 = trigger_box(Vec2(0, 0), Vec2(2, 2));
    run(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].event.collider_b, t1);
    EXPECT_EQ(seen[1].event.collider_b, t2);
    EXPECT_EQ(seen[2].event.collider_b, t3);

    seen.clear();
    // Moving the trigger away ends its pair at the next step. The newest trigger, t4, is still
    // reported first, because Enter comes before Stay and Stay before Exit.
    world.set_position(world.body_of(t2), Vec2(50, 0));
    const ColliderId2D t4 = trigger_box(Vec2(0, 0), Vec2(2, 2));
    run(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].event.phase, ContactPhase2D::Enter);
    EXPECT_EQ(seen[0].event.collider_b, t4);
    EXPECT_EQ(seen[1].event.phase, ContactPhase2D::Stay);
    EXPECT_EQ(seen[1].event.collider_b, t1);
    EXPECT_EQ(seen[2].event.collider_b, t3);
    EXPECT_EQ(seen[3].event.phase, ContactPhase2D::Exit);
    EXPECT_EQ(seen[3].event.collider_b, t2);
    EXPECT_EQ(seen[3].event.body_a, b);
    // The world's own list covers the latest step only: 4 events, not the 7 sent over both steps.
    EXPECT_EQ(world.events().size(), 4u);
}

struct LayerCase {
    const char* name;
    int ball_layer, wall_layer;
    int off_a, off_b;  // the matrix pair switched off
    bool meet;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

class Physics2DLayerTest : public Physics2DTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(Physics2DLayerTest, MatrixDecidesWhichLayersMeet) {
    const LayerCase& c = GetParam();
    world.set_layers_collide(c.off_a, c.off_b, false);
    // Asked with the arguments swapped, so setting one order must also have set the other.
    EXPECT_FALSE(world.layers_collide(c.off_b, c.off_a));  // symmetric
    const BodyId2D b = ball(Vec2(0, 0), Vec2(5, 0), 1.0f, c.ball_layer);
    ColliderDef2D wall = ColliderDef2D::box(Vec2(1, 10));
    wall.layer = c.wall_layer;
    fixed(Vec2(3, 0), wall);
    trigger_box(Vec2(-3, 0), Vec2(1, 10), c.wall_layer);  // met on the way back, if at all
    // 120 steps are 2.4 s. The ball meets the wall after 0.4 s, then needs 0.8 s to go from x = 2
    // back to x = -2, where it touches the trigger.
    run(120);
    if (c.meet) {
        EXPECT_LT(world.velocity(b).x, 0.0f);
        EXPECT_EQ(count(ContactPhase2D::Enter), 2);  // the wall, then the trigger
    } else {
        EXPECT_EQ(world.velocity(b), Vec2(5, 0));
        EXPECT_TRUE(seen.empty());
    }
}

// Layers run up to 31, and the last case checks that switching off 31 with itself leaves 31 with
// 30 alone. The second case swaps the two layers to show that it does not matter which collider
// has which.
INSTANTIATE_TEST_SUITE_P(Physics2D, Physics2DLayerTest,
                         ::testing::Values(LayerCase{"pair_off", 3, 5, 3, 5, false},
                                           LayerCase{"pair_off_other_way", 5, 3, 3, 5, false},
                                           LayerCase{"same_layer_off", 7, 7, 7, 7, false},
                                           LayerCase{"another_pair_off", 3, 5, 3, 4, true},
                                           LayerCase{"highest_layers", 31, 30, 31, 31, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, TurningALayerPairOffEndsTouchingPairs) {
    ball(Vec2(0, 0), Vec2(0, 0), 1.0f, 2);
    trigger_box(Vec2(0, 0), Vec2(2, 2), 6);
    run(3);
    world.set_layers_collide(2, 6, false);
    // The pair already overlaps, so its Exit has to come from this step, number 4. The three steps
    // after it must add nothing, which is why the last recorded step stays 4.
    run(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().event.phase, ContactPhase2D::Exit);
    EXPECT_EQ(seen.back().step, 4);
    run(3);
    EXPECT_EQ(seen.back().step, 4);
}

// A listener may destroy what it is being told about. Removal waits until the step's remaining
// notifications are delivered, so later ones still refer to live objects, while creation takes
// effect at once.
TEST_F(Physics2DTest, DestroyingInsideTheListenerWaitsForTheNotificationsToEnd) {
    const BodyId2D b = ball(Vec2(0, 0), Vec2(0, 0));
    const ColliderId2D first = trigger_box(Vec2(0, 0), Vec2(2, 2));
    const ColliderId2D second = trigger_box(Vec2(0, 0), Vec2(2, 2));
    std::vector<bool> alive_when_seen;
    BodyId2D spawned;
    // Replaces the fixture's listener, so it has to do the recording itself. It captures locals by
    // reference, which must outlive the steps run below.
    world.set_listener([&](const ContactEvent2D& e) {
        seen.push_back({steps, e});
        // Taken during the call, since the same ids are dead by the time the step returns.
        alive_when_seen.push_back(world.alive(e.body_a) && world.alive(e.collider_b));
        if (e.collider_b == first && e.phase == ContactPhase2D::Enter) {
            world.destroy_body(e.body_a);  // the ball, with both its pairs still to report
            world.destroy_collider(first);
            world.destroy_body(e.body_a);  // twice is harmless
            spawned = ball(Vec2(0, 0), Vec2(0, 0));  // creating is allowed at once
        }
    });
    run(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event.collider_b, second);
    EXPECT_EQ(alive_when_seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(world.alive(b));
    EXPECT_FALSE(world.alive(first));
    EXPECT_TRUE(world.alive(second));

    // Removed pairs end silently; the new ball (newer than the trigger, so b) meets the one left.
    seen.clear();
    // The first step brings the new ball's Enter and the second its Stay. An Exit for either
    // removed pair would make the list longer than 2.
    run(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].event.phase, ContactPhase2D::Enter);
    EXPECT_EQ(seen[0].event.collider_a, second);
    EXPECT_EQ(seen[0].event.body_b, spawned);
    EXPECT_EQ(seen[1].event.phase, ContactPhase2D::Stay);
}

TEST_F(Physics2DTest, DeadIdsStayDeadWhenTheirSlotIsReused) {
    const BodyId2D old_body = ball(Vec2(1, 2), Vec2(0, 0));
    world.destroy_body(old_body);
    const BodyId2D reused = ball(Vec2(7, 7), Vec2(0, 0));
    // The slot is the same, yet the two ids must still differ, or the stale one would pass for the
    // new body.
    EXPECT_EQ(reused.index, old_body.index);
    EXPECT_FALSE(world.alive(old_body));
    EXPECT_TRUE(world.alive(reused));
    world.set_position(old_body, Vec2(-100, -100));  // no effect on the new body
    EXPECT_EQ(world.position(reused), Vec2(7, 7));
    // A dead id reads as the zero vector, neither the old body's (1, 2) nor the new one's (7, 7).
    EXPECT_EQ(world.position(old_body), Vec2(0, 0));
    EXPECT_EQ(world.body_count(), 1u);
}

TEST_F(Physics2DTest, BodyStateReadsBackInEngineUnits) {
    world.set_gravity(Vec2(0, -10));
    BodyDef2D def;
    def.angle = 90.0f;
    def.angular_velocity = 45.0f;
    // Needs 48 bits, so storing it in 32 would be noticed.
    def.user_data = 0xfeedbeefcafeULL;
    const BodyId2D b = world.create_body(def);
    EXPECT_NEAR(world.angle(b), 90.0f, 1e-4f);
    EXPECT_NEAR(world.angular_velocity(b), 45.0f, 1e-4f);
    EXPECT_EQ(world.user_data(b), 0xfeedbeefcafeULL);

    // Gravity scaled per body: after one second each falls at scale * 10 m/s.
    const float scales[] = {0.0f, 1.0f, 2.0f};
    std::vector<BodyId2D> fallers;
    for (float s : scales) {
        // The size is read before the push, giving x = 10, 13 and 16. Balls 1 m across at that
        // spacing cannot touch and disturb each other's fall.
        fallers.push_back(ball(Vec2(10.0f + 3.0f * static_cast<float>(fallers.size()), 0), Vec2(0.0f)));
        world.set_gravity_scale(fallers.back(), s);
    }
    run(50);
    for (size_t i = 0; i < fallers.size(); ++i) EXPECT_NEAR(world.velocity(fallers[i]).y, -10.0f * scales[i], 1e-3f);
    // Fifty steps are one second, so the expected angle is 90 + 45 * 0.95 = 132.75 degrees, give
    // or take 2.5.
    EXPECT_NEAR(world.angle(b), 90.0f + 45.0f * 50 * kStep * 0.95f, 2.5f);  // lightly damped spin
}

TEST_F(Physics2DTest, BulletsDoNotTunnelThroughThinMovingBodies) {
    for (bool is_bullet : {false, true}) {
        SCOPED_TRACE(is_bullet ? "bullet" : "plain");
        // A fresh world for each variant, so the plain shot leaves nothing behind for the bullet.
        PhysicsWorld2D w;
        w.set_gravity(Vec2(0.0f));
        int enters = 0;
        w.set_listener([&](const ContactEvent2D& e) { enters += e.phase == ContactPhase2D::Enter; });
        BodyDef2D shot;
        shot.velocity = Vec2(400, 0);  // 8 m a step
        shot.bullet = is_bullet;
        w.add_collider(w.create_body(shot), ColliderDef2D::circle(0.1f));
        BodyDef2D plate;
        plate.position = Vec2(5, 0);
        w.add_collider(w.create_body(plate), ColliderDef2D::box(Vec2(0.1f, 4)));
        // The shot stands at 0, 8 and 16 m after successive steps while the plate covers only 4.95
        // to 5.05, so checking end positions alone misses it.
        for (int i = 0; i < 3; ++i) w.step(kStep);
        EXPECT_EQ(enters, is_bullet ? 1 : 0);
    }
}

TEST_F(Physics2DTest, InvalidInputNeverReachesTheSolver) {
    // Must exist before the calls below so that it catches what they log.
    LogCapture capture;
    const BodyId2D b = ball(Vec2(0, 0), Vec2(1, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    world.set_velocity(b, Vec2(nan, 0));
    world.set_position(b, Vec2(INFINITY, 0));
    world.apply_force(b, Vec2(0, nan));
    // The refused calls leave the earlier velocity in place instead of clearing it.
    EXPECT_EQ(world.velocity(b), Vec2(1, 0));

    BodyDef2D bad;
    bad.position = Vec2(nan, 0);
    EXPECT_FALSE(world.create_body(bad));
    ColliderDef2D tiny = ColliderDef2D::circle(0.0f);
    EXPECT_FALSE(world.add_collider(b, tiny));
    ColliderDef2D layer = ColliderDef2D::circle(1.0f);
    // One past the highest layer, 31.
    layer.layer = 32;
    EXPECT_FALSE(world.add_collider(b, layer));
    // Both ends coincide, so the edge has no length and no direction.
    EXPECT_FALSE(world.add_collider(b, ColliderDef2D::edge(Vec2(1, 1), Vec2(1, 1))));
    EXPECT_FALSE(world.add_collider(b, ColliderDef2D::box(Vec2(1, nan))));
    EXPECT_FALSE(world.add_collider(BodyId2D{}, ColliderDef2D::circle(1.0f)));
    EXPECT_TRUE(capture.contains("physics 2D"));

    world.step(nan);
    world.step(-1.0f);
    // The ball moves at 1 m/s, so a zero position shows that neither bad step advanced the world
    // and that the infinite position was refused.
    EXPECT_EQ(world.position(b), Vec2(0, 0));
    world.step(kStep);
    EXPECT_NEAR(world.position(b).x, 0.02f, 1e-5f);
}

}  // namespace
}  // namespace engine
