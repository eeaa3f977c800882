/*
 * Runs 2D physics through scene objects and components and checks what the components are told and
 * where the objects end up. The fixture registers the component types, builds a test world and
 * installs the physics system in it, in that order. Helpers then create balls and boxes that carry
 * a recording probe. As the world steps, contact and trigger hooks append to each probe's list,
 * stamped with its own count of physics steps, and the tests read those lists together with
 * transforms and velocities. Tests that loop over variants build a new world for each.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics2d/physics_2d_system.h"
#include "engine/registry.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Records the 2D notifications its object gets, each with the physics step it came in.
struct Probe2D : Component {
    // One received notification. Trigger entries leave the normal and the relative velocity at
    // zero, since their hook is handed nothing but the other collider.
    struct Seen {
        std::string what;  // "contact.enter", "trigger.stay", ...
        const SceneObject* other;
        int step;
        Vec2 normal{0.0f};
        Vec2 relative_velocity{0.0f};
    };
    std::vector<Seen> seen;
    int steps = 0;
    bool throw_on_trigger_enter = false;
    bool remove_on_contact_enter = false;

    // Counting here gives the hooks a step number to record, which is how the trigger test shows
    // that no step inside the area went unreported.
    void on_physics_step() { ++steps; }
    void contact(const char* what, const Contact2D& k) {
        seen.push_back({what, k.other, steps, k.normal, k.relative_velocity});
        // Checks the point of view on each contact: `collider` has to belong to this probe's own
        // object and `other_collider` to the object named as the other side.
        EXPECT_EQ(&k.other_collider->object(), k.other);
        EXPECT_EQ(&k.collider->object(), &object());
    }
    void trigger(const char* what, Collider2D& other) { seen.push_back({what, &other.object(), steps}); }
    void on_contact_enter_2d(const Contact2D& k) {
        contact("contact.enter", k);
        // Comes after the recording and is the last thing the hook does, because it removes the
        // very object this probe belongs to.
        if (remove_on_contact_enter) world().remove(object());
    }
    void on_contact_stay_2d(const Contact2D& k) { contact("contact.stay", k); }
    void on_contact_exit_2d(const Contact2D& k) { contact("contact.exit", k); }
    void on_trigger_enter_2d(Collider2D& o) {
        // Throws before anything is recorded, so a probe that failed shows no enter in its list.
        if (throw_on_trigger_enter) throw std::runtime_error("probe failed on purpose");
        trigger("trigger.enter", o);
    }
    void on_trigger_stay_2d(Collider2D& o) { trigger("trigger.stay", o); }
    void on_trigger_exit_2d(Collider2D& o) { trigger("trigger.exit", o); }

    int count(const std::string& what) const {
        int n = 0;
        for (const Seen& s : seen) n += s.what == what;
        return n;
    }
};

struct Registered {
    // Registration sits in a constructor so that holding a `Registered` member is enough to have
    // it done.
    Registered() {
        register_engine_physics_2d();
        registry().add<Probe2D>("Probe2D");
    }
};

class Components2D : public ::testing::Test {
protected:
    // Declared ahead of the world so that the component types are registered before the world and
    // its physics system are built.
    Registered registered_;
    testing::World world;
    // Bound after `world`, which it needs. Tests that make their own world install a separate
    // system there and leave this one alone.
    Physics2DSystem& physics = install_physics_2d(world);

    static Vec2 xy(Vec3 v) { return {v.x, v.y}; }

    // A frictionless ball that ignores gravity, as in the brick game.
    SceneObject& ball(Vec2 position, Vec2 velocity) {
        SceneObject& o = world.create("ball");
        o.transform().set_position(Vec3(position, 0.0f));
        auto& rb = world.add<Rigidbody2D>(o);
        rb.gravity_scale = 0.0f;
        rb.set_velocity(velocity);
        world.add<CircleCollider2D>(o).friction = 0.0f;
        world.add<Probe2D>(o);
        return o;
    }

    // Has no Rigidbody2D, so it stays where it is put. With the default bounciness of 1 and no
    // friction, a ball that hits it head on leaves at the speed it came with.
    SceneObject& box(const char* name, Vec2 position, Vec2 size, float bounciness = 1.0f, bool trigger = false) {
        SceneObject& o = world.create(name);
        o.transform().set_position(Vec3(position, 0.0f));
        auto& c = world.add<BoxCollider2D>(o);
        c.size = size;
        c.friction = 0.0f;
        c.bounciness = bounciness;
        c.is_trigger = trigger;
        world.add<Probe2D>(o);
        return o;
    }

    static Probe2D& probe(SceneObject& o) { return *o.get_component<Probe2D>(); }
};

TEST_F(Components2D, BallBouncesOffAWallAndBothSidesHearOfItOnce) {
    SceneObject& b = ball({0, 0}, {5, 0});
    SceneObject& wall = box("wall", {3, 0}, {1, 10});
    // The wall's near face is at x 2.5, so the ball covers about two units, turns round within
    // half a second and has the rest of the second to travel back.
    world.step_seconds(1.0f);

    auto& rb = *b.get_component<Rigidbody2D>();
    EXPECT_NEAR(rb.velocity().x, -5.0f, 0.05f);
    EXPECT_LT(b.transform().position().x, 1.0f);  // came back
    // Exact equality: the transform must carry the body's own position after the step, not an
    // approximation of it.
    EXPECT_EQ(xy(b.transform().position()), rb.position());

    // Runs the same checks from both sides. `towards` is the sign of the x direction to the other
    // object: +1 seen from the ball, -1 seen from the wall.
    for (auto [self, other, towards] : {std::tuple{&b, &wall, 1.0f}, std::tuple{&wall, &b, -1.0f}}) {
        const Probe2D& p = probe(*self);
        ASSERT_EQ(p.count("contact.enter"), 1) << self->name();
        const auto& enter = p.seen.front();
        EXPECT_EQ(enter.what, "contact.enter");
        EXPECT_EQ(enter.other, other);
        // The normal points at the other side; the velocity is the other's relative to ours.
        EXPECT_NEAR(enter.normal.x, towards, 1e-3f) << self->name();
        // These are the speeds from before the bounce. The ball sees the still wall approach at 0
        // - 5 = -5, and the wall sees the ball arrive at +5.
        EXPECT_NEAR(enter.relative_velocity.x, -5.0f * towards, 0.05f) << self->name();
        EXPECT_EQ(p.count("contact.exit"), 1) << self->name();
    }
}

TEST_F(Components2D, TriggerReportsEnterStayEveryStepAndExitToBothSides) {
    SceneObject& b = ball({0, 0}, {5, 0});
    SceneObject& area = box("area", {2, 0}, {1, 1}, 0.0f, true);
    // At speed 5 the ball covers 7.5 units in this time, well beyond the area that ends at x 2.5,
    // so the exit falls within the run.
    world.step_seconds(1.5f);

    EXPECT_GT(b.transform().position().x, 6.0f);  // passed straight through
    for (auto [self, other] : {std::pair{&b, &area}, std::pair{&area, &b}}) {
        const auto& seen = probe(*self).seen;
        ASSERT_GE(seen.size(), 3u) << self->name();
        EXPECT_EQ(seen.front().what, "trigger.enter");
        EXPECT_EQ(seen.back().what, "trigger.exit");
        // Skips the first and last entries, which are the enter and the exit. Writing `i + 1 <
        // size` avoids subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < seen.size(); ++i) {
            EXPECT_EQ(seen[i].what, "trigger.stay");
            EXPECT_EQ(seen[i].step, seen[i - 1].step + 1) << "a step inside without a stay";
        }
        // The exit comes in the step right after the last stay, with no silent step between them.
        EXPECT_EQ(seen.back().step, seen[seen.size() - 2].step + 1);
        for (const auto& s : seen) EXPECT_EQ(s.other, other);
    }
}

TEST_F(Components2D, RemovingTheBallMidContactEndsItsEvents) {
    SceneObject& b = ball({0, 0}, {5, 0});
    probe(b).remove_on_contact_enter = true;
    // The near face is at x 1, so the ball arrives early and most of the second is left for a
    // stray stay or exit to show up.
    SceneObject& wall = box("wall", {1.5f, 0}, {1, 10}, 0.0f);
    world.step_seconds(1.0f);

    EXPECT_EQ(world.find("ball"), nullptr);
    ASSERT_EQ(probe(wall).seen.size(), 1u);  // the enter, and neither stay nor exit after it
    EXPECT_EQ(probe(wall).seen[0].what, "contact.enter");
    EXPECT_EQ(physics.physics().body_count(), 1u);  // only the wall's
}

TEST_F(Components2D, DisabledColliderDoesNotCollide) {
    enum class Off { WallCollider, BallCollider, WallObject };
    for (Off off : {Off::WallCollider, Off::BallCollider, Off::WallObject}) {
        SCOPED_TRACE(static_cast<int>(off));
        // A new world for each case, so that nothing switched off in one carries over to the next.
        testing::World w;
        install_physics_2d(w);
        SceneObject& b = w.create("ball");
        auto& rb = w.add<Rigidbody2D>(b);
        rb.gravity_scale = 0.0f;
        rb.set_velocity({5, 0});
        auto& ball_collider = w.add<CircleCollider2D>(b);
        SceneObject& wall = w.create("wall");
        wall.transform().set_position({2, 0, 0});
        auto& wall_collider = w.add<BoxCollider2D>(wall);
        auto& p = w.add<Probe2D>(wall);
        // The bodies must exist before the switch: this tests that a live collider is taken out,
        // not that a disabled one is never built. The ball moves only a short way in three steps
        // and has not reached the wall.
        w.step(3);  // built before they are switched off
        switch (off) {
            case Off::WallCollider: wall_collider.set_enabled(false); break;
            case Off::BallCollider: ball_collider.set_enabled(false); break;
            case Off::WallObject: wall.set_active(false); break;
        }
        w.step_seconds(1.0f);
        // The wall stands at x 2, so passing 4 means the ball went through where it was.
        EXPECT_GT(b.transform().position().x, 4.0f);
        EXPECT_TRUE(p.seen.empty());
    }
}

TEST_F(Components2D, KinematicBodyMovedByCodePushesADynamicOne) {
    enum class Move { Transform, MovePosition };
    for (Move how : {Move::Transform, Move::MovePosition}) {
        SCOPED_TRACE(static_cast<int>(how));
        testing::World w;
        install_physics_2d(w);
        SceneObject& paddle = w.create("paddle");
        auto& kin = w.add<Rigidbody2D>(paddle);
        kin.body_type = RigidbodyType2D::Kinematic;
        w.add<BoxCollider2D>(paddle);
        SceneObject& crate = w.create("crate");
        crate.transform().set_position({2, 0, 0});
        auto& crate_body = w.add<Rigidbody2D>(crate);
        crate_body.gravity_scale = 0.0f;
        w.add<BoxCollider2D>(crate);

        for (int i = 1; i <= 120; ++i) {
            const float x = 0.03f * static_cast<float>(i);
            // Two ways of driving a kinematic body, by writing the transform or by asking the body
            // to move. Both have to sweep it through the space between.
            if (how == Move::Transform) paddle.transform().set_position({x, 0, 0});
            else kin.move_position({x, 0});
            w.step();
        }
        const float paddle_x = paddle.transform().position().x;
        // 120 steps of 0.03 add up to 3.6, which the crate's resistance must not reduce.
        EXPECT_NEAR(paddle_x, 3.6f, 0.05f);  // goes where code sends it, undisturbed
        // The crate started at x 2, short of where the paddle ends, so it can be ahead only if it
        // was pushed.
        EXPECT_GT(crate.transform().position().x, paddle_x + 0.95f);  // pushed ahead of it
        EXPECT_NEAR(kin.position().x, paddle_x, 1e-3f);
        // Swept, not teleported: the crate took on the paddle's speed (1.8 m/s).
        EXPECT_GT(crate_body.velocity().x, 1.2f);
    }
}

TEST_F(Components2D, TimeScaleZeroHoldsEverything) {
    SceneObject& b = ball({0, 0}, {5, 0});
    // The near face is at x 0.4, where the ball already overlaps it. The first physics step would
    // report the contact, so an empty list shows that none ran.
    SceneObject& wall = box("wall", {0.9f, 0}, {1, 10});
    world.time().set_scale(0.0f);
    world.step(60);
    EXPECT_EQ(b.transform().position(), Vec3(0.0f));
    EXPECT_TRUE(probe(wall).seen.empty());
    world.time().set_scale(1.0f);
    // With the scale restored, the contact that was held back must arrive within a few steps.
    world.step(3);
    EXPECT_EQ(probe(wall).count("contact.enter"), 1);
}

TEST_F(Components2D, ThrowingTriggerHookIsContainedAndEveryoneElseHearsIt) {
    SceneObject& b = ball({0, 0}, {5, 0});
    // Taken before the second probe is added, so it can only be the first one.
    Probe2D& thrower = probe(b);
    thrower.throw_on_trigger_enter = true;
    Probe2D& after = world.add<Probe2D>(b);  // later on the same object
    SceneObject& area = box("area", {2, 0}, {1, 1}, 0.0f, true);
    world.step_seconds(1.0f);

    // The throw came before the recording, so the enter is missing here, yet the exit still
    // arrives: one failed hook does not cut the probe off from later events.
    EXPECT_EQ(thrower.count("trigger.enter"), 0);
    EXPECT_EQ(thrower.count("trigger.exit"), 1);
    EXPECT_EQ(after.count("trigger.enter"), 1);
    EXPECT_EQ(probe(area).count("trigger.enter"), 1);
    // The other object's probe must get both events as well, whatever happened in the ball's hook.
    EXPECT_EQ(probe(area).count("trigger.exit"), 1);
}

// A child collider rides its parent's body, scaled with it, and gravity pulls by default.
TEST_F(Components2D, ChildColliderOfAFallingBodyLandsOnAnEdgeFloor) {
    SceneObject& body = world.create("body");
    body.transform().set_position({0, 5, 0});
    body.transform().set_local_scale(Vec3(2.0f));
    // Without this the body could tip and swing the foot out from straight below it, and the
    // resting height would no longer be a fixed sum.
    world.add<Rigidbody2D>(body).fixed_rotation = true;
    // The foot gets no Rigidbody2D of its own, so its collider has to attach to the one on its
    // parent.
    SceneObject& foot = world.create("foot", &body);
    foot.transform().set_local_position({0, -1, 0});  // 2 below the body, once scaled
    world.add<CircleCollider2D>(foot);                // radius 1, once scaled
    SceneObject& floor = world.create("floor");
    world.add<EdgeCollider2D>(floor).points = {{-10, 0}, {0, 0}, {10, 0}};
    world.step_seconds(3.0f);

    // The foot's centre hangs 2 below the body and its radius is 1, so the body comes to rest at 2
    // + 1 = 3 above the floor at y 0.
    EXPECT_NEAR(body.transform().position().y, 3.0f, 0.05f);
    EXPECT_EQ(foot.get_component<Collider2D>()->attached_rigidbody(), body.get_component<Rigidbody2D>());
    EXPECT_EQ(physics.physics().body_count(), 2u);  // the body and the floor's static one
}

// Scene files name every field by its member name.
TEST_F(Components2D, EveryFieldLoadsFromASceneFile) {
    SceneObject& o = *world.load_objects(R"({"name": "o", "components": [
        {"type": "Rigidbody2D", "body_type": 1, "mass": 2, "gravity_scale": 0.5, "linear_drag": 0.25,
         "angular_drag": 1, "fixed_rotation": true, "bullet": true, "simulated": false},
        {"type": "CircleCollider2D", "is_trigger": true, "offset": [1, 2], "friction": 0.1, "bounciness": 0.9,
         "density": 3, "radius": 0.25},
        {"type": "BoxCollider2D", "size": [2, 3]},
        {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]]}]})")
                        .at(0);
    const auto& rb = *o.get_component<Rigidbody2D>();
    // The scene file stores the enum as a number, so reordering `RigidbodyType2D` would change
    // what saved scenes mean.
    EXPECT_EQ(rb.body_type, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb.mass, 2.0f);
    EXPECT_EQ(rb.gravity_scale, 0.5f);
    EXPECT_EQ(rb.linear_drag, 0.25f);
    EXPECT_EQ(rb.angular_drag, 1.0f);
    // Each of these is set in the file. `simulated` is expected false, so a loader that skipped it
    // and left it true would be caught.
    EXPECT_TRUE(rb.fixed_rotation && rb.bullet && !rb.simulated);
    const auto& circle = *o.get_component<CircleCollider2D>();
    EXPECT_TRUE(circle.is_trigger);
    EXPECT_EQ(circle.offset, Vec2(1, 2));
    // Compared exactly with a float literal, so the loaded value must end up as the same float
    // that 0.1f gives.
    EXPECT_EQ(circle.friction, 0.1f);
    EXPECT_EQ(circle.bounciness, 0.9f);
    EXPECT_EQ(circle.density, 3.0f);
    EXPECT_EQ(circle.radius, 0.25f);
    EXPECT_EQ(o.get_component<BoxCollider2D>()->size, Vec2(2, 3));
    EXPECT_EQ(o.get_component<EdgeCollider2D>()->points.size(), 3u);
    std::vector<Collider2D*> all;
    // Asks for the base class: the circle, box and edge colliders must all be found through
    // `Collider2D`, and the rigidbody must not be among them.
    world.find_components(all);
    EXPECT_EQ(all.size(), 3u);  // indexed under their base
}

}  // namespace
}  // namespace engine
