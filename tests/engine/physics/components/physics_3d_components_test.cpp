/*
 * Each test builds a headless scene, steps its world, and then reads transforms, body velocities
 * and the notifications recorded by the probes on its objects. Changes made between steps, such as
 * a moved parent, a switched collider or a removed object, are judged by what later steps report.
 * Each notification carries the number of the physics step it came in, so order and gaps can be
 * checked as well as counts. Table tests usually build a fresh scene for each case; where one
 * scene serves a whole table, either the cases only query it or their order matters.
 */
#include <cmath>
#include <functional>
#include <optional>

#include "physics_3d_fixture.h"

namespace engine::test3d {
namespace {

// Passed as the frame length where a test counts physics steps by counting frames.
constexpr float kStep = Time::physics_step;

// A dropped box comes to rest on what is under it: a box, or a terrain from a scene file.
TEST(Physics3DComponents, DroppedBodyLandsOnABoxAndOnATerrain) {
    struct Case {
        const char* name;
        // Builds the ground into the scene it is given, since each case gets a scene of its own.
        std::function<void(Scene3D&)> ground;
        // World height of the ground's top: the box gives 0.5 + 1 / 2 = 1, the terrain 0.25 * 8 =
        // 2.
        float surface;
    };
    const Case cases[] = {
        {"box", [](Scene3D& s) { s.box("ground", {0, 0.5f, 0}, {4, 1, 4}); }, 1.0f},
        {"terrain",
         [](Scene3D& s) {
             // 20 x 20 m, 8 m high at 1, corner at (-10, 0, -10); a quarter high everywhere.
             s.world.load_objects(R"({"name": "ground", "position": [-10, 0, -10], "components": [
                 {"type": "Terrain", "size": [20, 8, 20], "resolution": 3,
                  "heights": [0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25]},
                 {"type": "TerrainCollider"}]})");
         },
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene3D s;
        c.ground(s);
        SceneObject& dropped = s.world.create("dropped");
        dropped.transform().set_position({0.3f, 4, -0.2f});
        s.world.add<Rigidbody>(dropped);
        s.world.add<BoxCollider>(dropped);
        s.world.step_seconds(3.0f);
        // The dropped box is 1 m high, so its centre rests half a metre above the surface: 1.5 on
        // the box, 2.5 on the terrain.
        EXPECT_NEAR(dropped.transform().position().y, c.surface + 0.5f, 0.03f);
        EXPECT_NEAR(glm::length(Scene3D::rb(dropped).velocity()), 0.0f, 0.05f);
        // Compared exactly, without a tolerance: at rest the transform must hold the very position
        // of the body.
        EXPECT_EQ(dropped.transform().position(), Scene3D::rb(dropped).position());
    }
}

// At 400 m/s a step covers 8 m: only swept collision stops it at a 0.5 m wall.
TEST(Physics3DComponents, FastProjectileStopsAtAThinWallOnlyWhenContinuous) {
    // The wall fills x from 9.75 to 10.25. Moving 8 m a step, the shot stands at 8 and then at 16,
    // so without a sweep no step ends in the wall.
    for (auto [mode, stops] : {std::pair{CollisionDetection::Continuous, true},
                               std::pair{CollisionDetection::Discrete, false}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Scene3D s;
        s.box("wall", {10, 0, 0}, {0.5f, 10, 10});
        // Gravity is off, so the shot stays on the axis that leads to the middle of the wall.
        SceneObject& shot = s.body("shot", {0, 0, 0}, 0.1f, false);
        Scene3D::rb(shot).collision_detection = mode;
        Scene3D::rb(shot).set_velocity({400, 0, 0});
        s.world.step_seconds(0.3f);
        EXPECT_EQ(shot.transform().position().x < 10.0f, stops) << shot.transform().position().x;
        // The discrete case must record no enter at all: passing through goes unnoticed, it is not
        // merely left unresolved.
        EXPECT_EQ(Scene3D::probe(shot).count("contact.enter"), stops ? 1 : 0);
    }
}

TEST(Physics3DComponents, ContactEnterStayExitReachBothSidesInOrder) {
    Scene3D s;
    SceneObject& ball = s.body("ball", {0, 0, 0}, 0.5f, false);
    // Bounciness is 1 on both colliders, so the outcome does not hang on which side's value
    // counts.
    ball.get_component<SphereCollider>()->bounciness = 1.0f;
    Scene3D::rb(ball).set_velocity({5, 0, 0});
    SceneObject& wall = s.box("wall", {3, 0, 0}, {1, 10, 10});
    wall.get_component<BoxCollider>()->bounciness = 1.0f;
    s.world.step_seconds(1.5f);

    EXPECT_LT(Scene3D::rb(ball).velocity().x, -4.0f);  // bounced back
    // The normal points from the other side towards the receiver; the relative velocity
    // is the receiver's minus the other's.
    for (auto [self, other, towards, other_body] :
         {std::tuple{&ball, &wall, -1.0f, (const Rigidbody*)nullptr},
          std::tuple{&wall, &ball, 1.0f, (const Rigidbody*)&Scene3D::rb(ball)}}) {
        SCOPED_TRACE(self->name());
        const auto& seen = Scene3D::probe(*self).seen;
        // An enter and an exit at least. The assertion also guards front() and back() below, which
        // need a list that is not empty.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front().what, "contact.enter");
        EXPECT_EQ(seen.back().what, "contact.exit");
        // Covers what lies between the first and last entries; with just an enter and an exit it
        // runs zero times, so stays are allowed but not required.
        for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i].what, "contact.stay");
        // Each entry comes exactly one step after the one before, the exit included.
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].step, seen[i - 1].step + 1);
        // The wall has no Rigidbody, so the ball is told of a null body, while the wall is told of
        // the ball's.
        for (const auto& e : seen) {
            EXPECT_EQ(e.other, other);
            EXPECT_EQ(e.rigidbody, other_body);
        }
        // The ball lies on the wall's -x side, so its normal is -1 along x and the wall's is +1.
        EXPECT_NEAR(seen.front().normal.x, towards, 1e-3f);
        // The velocity is the one before the bounce: the ball sees 5 - 0 = 5, the wall 0 - 5 = -5.
        EXPECT_NEAR(seen.front().relative_velocity.x, -5.0f * towards, 0.05f);
    }
}

TEST(Physics3DComponents, TriggerReportsARestingBodyEveryStep) {
    Scene3D s;
    s.floor();
    SceneObject& crate = s.world.create("crate");
    // The crate starts on the floor and wholly inside the zone, which spans y from 0 to 2, so the
    // overlap exists from the first step.
    crate.transform().set_position({0, 0.5f, 0});
    s.world.add<Rigidbody>(crate);
    s.world.add<BoxCollider>(crate);
    s.world.add<Probe3D>(crate);
    SceneObject& zone = s.box("zone", {0, 1, 0}, {3, 2, 3});
    zone.get_component<BoxCollider>()->is_trigger = true;
    s.world.step_seconds(4.0f);

    // Checked first, because the stays below matter most for a body that has gone to sleep.
    EXPECT_TRUE(Scene3D::rb(crate).is_sleeping());
    for (auto [self, other] : {std::pair{&crate, &zone}, std::pair{&zone, &crate}}) {
        SCOPED_TRACE(self->name());
        // The crate's probe records its floor contacts too, so the trigger entries are picked out
        // before their steps are compared.
        std::vector<Probe3D::Seen> seen;
        for (const auto& e : Scene3D::probe(*self).seen)
            if (e.what.starts_with("trigger")) seen.push_back(e);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().what, "trigger.enter");
        // The probe counts a step before that step's notifications arrive, so the first step is 1,
        // not 0.
        EXPECT_EQ(seen.front().step, 1);
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].what, "trigger.stay");
            EXPECT_EQ(seen[i].step, seen[i - 1].step + 1) << "a step inside without a stay";
            EXPECT_EQ(seen[i].other, other);
        }
        // The last stay belongs to the last step run. With the loop above, this rules out a gap
        // anywhere, also at the end.
        EXPECT_EQ(seen.back().step, Scene3D::probe(*self).steps);
    }
}

TEST(Physics3DComponents, IgnoredLayersPassThroughEachOther) {
    // The second pass is the control: with the same layers not ignored, the ball must land and
    // record contacts.
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        Scene3D s;
        SceneObject& f = s.floor();
        f.set_layer(9);
        SceneObject& ball = s.body("ball", {0, 2, 0});
        ball.set_layer(8);
        s.physics.ignore_layer_collision(8, 9, ignore);
        s.world.step_seconds(2.0f);
        // The floor fills y from -1 to 0, so a centre below -1 means the ball went right through,
        // while a ball that landed has its centre near 0.5.
        EXPECT_EQ(ball.transform().position().y < -1.0f, ignore);
        EXPECT_EQ(Scene3D::probe(ball).seen.empty(), ignore);
    }
}

// A box around the origin, a body beyond it on layer 3 and a trigger beyond that.
struct Corridor : Scene3D {
    // These members are built after the Scene3D base, whose world their initialisers use.
    SceneObject& inside = box("inside", {0, 0, 0}, {2, 2, 2});
    SceneObject& target = body("target", {5, 0, 0}, 0.5f, false);
    SceneObject& zone = box("zone", {10, 0, 0}, {1, 4, 4});
    Corridor() {
        target.set_layer(3);
        zone.get_component<BoxCollider>()->is_trigger = true;
        // Frames run between setup and queries, so no expectation rests on how soon a new layer or
        // trigger flag takes effect.
        world.step(3);
    }
};

TEST(Physics3DComponents, QueriesReportCollidersTheirObjectsAndBodies) {
    Corridor s;
    // Every bit but bit 3, so the target's layer is left out.
    constexpr uint32_t kNotLayer3 = ~(1u << 3);
    struct Case {
        const char* name;
        std::optional<PhysicsHit> hit;
        // Null means that no hit is expected, and the distance is then not looked at.
        const SceneObject* expected;
        float distance;
    };
    // The queries run while this table is being filled, all on the same unchanged scene. Distances
    // go to the near surface: the target at 5 - 0.5 = 4.5, the zone at 10 - 0.5 = 9.5, and the
    // inner box at 4 from x = -5. The cast sphere starts at 2 and touches when the centres are 0.5
    // + 0.5 apart, so it travels 5 - 1 - 2 = 2.
    const Case cases[] = {
        {"a ray from inside a box misses it", s.physics.raycast({0, 0, 0}, {1, 0, 0}), &s.target, 4.5f},
        {"masked layers are passed over", s.physics.raycast({0, 0, 0}, {1, 0, 0}, 100, kNotLayer3), &s.zone, 9.5f},
        {"triggers can be ignored",
         s.physics.raycast({0, 0, 0}, {1, 0, 0}, 100, kNotLayer3, QueryTriggers::Ignore), nullptr, 0},
        {"too short", s.physics.raycast({0, 0, 0}, {1, 0, 0}, 4.0f), nullptr, 0},
        {"a line cast", s.physics.linecast({-5, 0, 0}, {0, 0, 0}), &s.inside, 4.0f},
        {"a sphere cast", s.physics.sphere_cast({2, 0, 0}, 0.5f, {1, 0, 0}), &s.target, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.expected) {
            EXPECT_FALSE(c.hit.has_value());
            continue;
        }
        ASSERT_TRUE(c.hit.has_value());
        EXPECT_EQ(c.hit->object, c.expected);
        EXPECT_EQ(&c.hit->collider->object(), c.expected);
        // Only the target has a body; for the inner box and the zone both sides of the comparison
        // are null.
        EXPECT_EQ(c.hit->rigidbody, c.expected->get_component<Rigidbody>());
        EXPECT_NEAR(c.hit->distance, c.distance, 0.02f);
    }

    std::vector<PhysicsHit> all;
    s.physics.raycast_all({-5, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide, all);
    // Starting outside the first box, the ray meets all three, the trigger included. They are
    // expected nearest first, at 4, 9.5 and 14.5 m.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object, &s.inside);
    EXPECT_EQ(all[1].object, &s.target);
    EXPECT_EQ(all[2].object, &s.zone);

    std::vector<Collider*> near;
    // The sphere covers x from 4 to 6; the inner box ends at 1 and the zone starts at 9.5.
    s.physics.overlap_sphere({5, 0, 0}, 1.0f, kAllLayers, near);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->object(), &s.target);
    // The vector still holds the target from the call above, so the result is empty only if the
    // query clears its output first.
    s.physics.overlap_sphere({5, 0, 0}, 1.0f, kNotLayer3, near);
    EXPECT_TRUE(near.empty());
}

// A static collider follows its object (position and world scale) when code moves it.
TEST(Physics3DComponents, StaticColliderFollowsItsObject) {
    Scene3D s;
    SceneObject& parent = s.world.create("parent");
    SceneObject& crate = s.box("crate", {0, 0, 0}, {1, 1, 1});
    // The parent is still at the origin with scale 1, so this leaves the crate where it was.
    crate.transform().set_parent(&parent);
    s.world.step(3);
    // Finds the height of the top surface by a ray down from y = 10. A miss gives -100, far from
    // either expected height.
    auto top = [&] {
        auto hit = s.physics.raycast({0.0f, 10, 0.0f}, {0, -1, 0}, 100);
        return hit ? 10.0f - hit->distance : -100.0f;
    };
    EXPECT_NEAR(top(), 0.5f, 1e-3f);
    parent.transform().set_position({0, 2, 0});
    // Only the parent changes. The crate becomes 3 m high around y = 2, so its top is at 2 + 1.5 =
    // 3.5.
    parent.transform().set_local_scale({1, 3, 1});
    s.world.step(2);
    EXPECT_NEAR(top(), 3.5f, 1e-3f);
}

TEST(Physics3DComponents, ExplosionPushesNearBodiesHarderAndNoneBeyondItsRadius) {
    Scene3D s;
    SceneObject* bodies[] = {&s.body("near", {1, 0, 0}, 0.25f, false), &s.body("mid", {3, 0, 0}, 0.25f, false),
                             &s.body("far", {8, 0, 0}, 0.25f, false)};
    s.world.step(2);
    // The blast is at the origin with radius 5: the bodies at 1 m and 3 m lie within it, the one
    // at 8 m does not.
    for (SceneObject* o : bodies) Scene3D::rb(*o).add_explosion_force(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
    s.world.step(2);
    const float near = Scene3D::rb(*bodies[0]).velocity().x, mid = Scene3D::rb(*bodies[1]).velocity().x;
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, 0.0f);
    // Compared exactly with zero: the bodies have no gravity, so any velocity here could only come
    // from the blast.
    EXPECT_EQ(Scene3D::rb(*bodies[2]).velocity(), Vec3(0.0f));
}

TEST(Physics3DComponents, TimeScaleZeroStopsBodiesAndNotifications) {
    Scene3D s;
    s.floor();
    SceneObject& ball = s.body("ball", {0, 0.5f, 0});
    Scene3D::rb(ball).set_velocity({2, 0, 0});
    s.world.step(12);
    const size_t seen = Scene3D::probe(ball).seen.size();
    // Without a first notification the equal counts below would prove nothing.
    ASSERT_GT(seen, 0u);
    const Vec3 at = ball.transform().position();
    s.world.time().set_scale(0.0f);
    s.world.step(30);
    EXPECT_EQ(ball.transform().position(), at);
    EXPECT_EQ(Scene3D::probe(ball).seen.size(), seen);
    s.world.time().set_scale(1.0f);
    // No velocity is set again, so moving on shows that the body kept its speed through the stop.
    s.world.step(6);
    EXPECT_GT(ball.transform().position().x, at.x);
}

// Removes an object from its on_frame in a chosen frame.
struct Remover : Component {
    Ref<SceneObject> target;
    // Frames to wait before the removal. The test reads the old value and then counts down, so 0
    // removes in the coming frame, and -1 leaves the component idle because it only moves further
    // from 0.
    int frames_left = -1;
    void on_frame() {
        if (frames_left-- == 0) world().remove(*target);
    }
};

TEST(Physics3DComponents, RemovedObjectStopsCollidingAtTheEndOfItsFrame) {
    Scene3D s;
    registry().add<Remover>("Remover");
    SceneObject& f = s.floor();
    SceneObject& ball = s.body("ball", {0, 0.5f, 0});
    // Taken now, because the floor's object is gone by the time its collider is looked up.
    const ColliderId floor_id = f.get_component<Collider>()->physics_id();
    auto& remover = s.world.add<Remover>(ball);
    remover.target = Ref<SceneObject>(&f);
    s.world.step(10, kStep);  // one physics step a frame
    // In the next frame the physics step runs first and still reports the floor; on_frame then
    // asks for the removal.
    remover.frames_left = 0;
    s.world.step(1, kStep);
    EXPECT_EQ(s.world.find("floor"), nullptr);
    const Probe3D& p = Scene3D::probe(ball);
    const int last_step = p.steps;
    ASSERT_FALSE(p.seen.empty());
    EXPECT_EQ(p.seen.back().what, "contact.stay");  // it was still touching in that frame
    EXPECT_EQ(p.seen.back().step, last_step);
    EXPECT_FALSE(s.physics.physics().contains(floor_id));
    const float y = ball.transform().position().y;
    s.world.step(10, kStep);
    EXPECT_EQ(p.seen.back().step, last_step);  // no exit, nothing after
    // With its support gone the ball falls, though it had been resting: the removal must not leave
    // it hanging.
    EXPECT_LT(ball.transform().position().y, y - 0.05f);
}

TEST(Physics3DComponents, ObjectRemovedInItsEnterGetsNoFurtherCalls) {
    Scene3D s;
    SceneObject& ball = s.body("ball", {0, 0, 0}, 0.5f, false);
    Scene3D::rb(ball).set_velocity({5, 0, 0});
    Scene3D::probe(ball).remove_other_on_enter = true;
    SceneObject& wall = s.box("wall", {1.5f, 0, 0}, {1, 10, 10});
    // The wall's probe goes away with the wall, so its notifications are copied to a list that the
    // test keeps.
    std::vector<std::string> wall_seen;
    Scene3D::probe(wall).log = &wall_seen;
    s.world.step(40);
    EXPECT_EQ(s.world.find("wall"), nullptr);
    EXPECT_EQ(Scene3D::probe(ball).seen.size(), 1u);  // the enter, and neither stay nor exit after it
    // The wall still gets its own enter for the contact in which the ball removes it.
    EXPECT_EQ(wall_seen, std::vector<std::string>{"contact.enter"});
}

// Pushes once, from on_frame.
struct Pusher : Component {
    bool push = false;
    void on_frame() {
        if (!push) return;
        // Cleared before the force is added, so setting the flag once gives one push.
        push = false;
        get_component<Rigidbody>()->add_force({10, 0, 0});
    }
};

TEST(Physics3DComponents, ForceAddedInAFrameActsInTheNextStepOnly) {
    Scene3D s;
    registry().add<Pusher>("Pusher");
    SceneObject& ball = s.body("ball", {0, 0, 0}, 0.5f, false);
    // A mass other than 1 shows that the force is divided by it.
    Scene3D::rb(ball).mass = 2.0f;
    auto& pusher = s.world.add<Pusher>(ball);
    s.world.step(2, kStep);
    pusher.push = true;
    s.world.step(1, kStep);  // its step ran before on_frame pushed
    EXPECT_EQ(Scene3D::rb(ball).velocity().x, 0.0f);
    s.world.step(1, kStep);
    // The speed gained in one step: force / mass * time, or 5 m/s2 for a single step.
    const float once = 10.0f / 2.0f * kStep;
    EXPECT_NEAR(Scene3D::rb(ball).velocity().x, once, 1e-5f);
    s.world.step(5, kStep);
    // A force that stayed on would have made the speed six times as large after these five further
    // steps.
    EXPECT_NEAR(Scene3D::rb(ball).velocity().x, once, 1e-5f);
}

TEST(Physics3DComponents, ConstantForcePushesEveryStep) {
    Scene3D s;
    SceneObject& ball = s.body("ball", {0, 0, 0}, 0.5f, false);
    s.world.add<ConstantForce>(ball).force = {0, 0, 4};
    s.world.step(10, kStep);
    // Ten steps each add 4 * kStep to the speed, for a body of mass 1.
    EXPECT_NEAR(Scene3D::rb(ball).velocity().z, 4.0f * 10 * kStep, 1e-4f);
}

// A body with its collider on a child: the collider is part of the parent's body, and
// both objects hear of its contacts.
TEST(Physics3DComponents, ChildCollidersJoinTheParentsBody) {
    Scene3D s;
    SceneObject& f = s.floor();
    SceneObject& cart = s.world.create("cart");
    cart.transform().set_position({0, 4, 0});
    auto& body = s.world.add<Rigidbody>(cart);
    s.world.add<Probe3D>(cart);
    SceneObject& wheel = s.box("wheel", {0, 0, 0}, {1, 1, 1});
    wheel.transform().set_parent(&cart, false);
    // Set after the parent, so it counts from the cart: the wheel hangs 1 m below and starts at y
    // = 3.
    wheel.transform().set_local_position({0, -1, 0});
    s.world.step_seconds(3.0f);

    // The wheel has no Rigidbody of its own, so its collider belongs to the one above it.
    EXPECT_EQ(wheel.get_component<Collider>()->attached_rigidbody(), &body);
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.03f);  // resting on the wheel
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.03f);
    for (SceneObject* o : {&cart, &wheel}) {
        ASSERT_FALSE(Scene3D::probe(*o).seen.empty()) << o->name();
        EXPECT_EQ(Scene3D::probe(*o).seen.front().what, "contact.enter");
        EXPECT_EQ(Scene3D::probe(*o).seen.front().other, &f);
    }
    // The floor is told of the object that holds the touching collider, the wheel, and separately
    // of the cart's body that moves it.
    EXPECT_EQ(Scene3D::probe(f).seen.front().other, &wheel);
    EXPECT_EQ(Scene3D::probe(f).seen.front().rigidbody, &body);
}

TEST(Physics3DComponents, EveryFieldLoadsFromASceneFile) {
    Scene3D s;
    // Enums are given as numbers in the scene text: the expectations below read 1 as Continuous,
    // 112 as FreezeRotation and direction 2 as Axis::Z.
    SceneObject& o = *s.world.load_objects(R"({"name": "o", "components": [
        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "angular_drag": 1, "use_gravity": false,
         "is_kinematic": true, "collision_detection": 1, "constraints": 112},
        {"type": "ConstantForce", "force": [1, 2, 3], "relative_torque": [0, 1, 0]},
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "is_trigger": true, "friction": 0.1,
         "bounciness": 0.5},
        {"type": "SphereCollider", "radius": 2},
        {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2},
        {"type": "MeshCollider", "mesh": "cone", "convex": true}]})")
                        .at(0);
    const Rigidbody& rb = Scene3D::rb(o);
    EXPECT_EQ(rb.mass, 2.0f);
    EXPECT_EQ(rb.drag, 0.5f);
    EXPECT_EQ(rb.angular_drag, 1.0f);
    EXPECT_TRUE(!rb.use_gravity && rb.is_kinematic);
    EXPECT_EQ(rb.collision_detection, CollisionDetection::Continuous);
    EXPECT_EQ(rb.constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(o.get_component<ConstantForce>()->force, Vec3(1, 2, 3));
    const auto& box = *o.get_component<BoxCollider>();
    EXPECT_TRUE(box.is_trigger);
    EXPECT_EQ(box.center, Vec3(0, 1, 0));
    EXPECT_EQ(box.bounciness, 0.5f);
    EXPECT_EQ(o.get_component<CapsuleCollider>()->direction, Axis::Z);
    EXPECT_NE(o.get_component<MeshCollider>()->current_mesh(), nullptr);
    std::vector<Collider*> all;
    s.world.find_components(all);
    // The box, sphere, capsule and mesh colliders are all found through the Collider base type.
    EXPECT_EQ(all.size(), 4u);  // indexed under their base
    s.world.step(3);
    for (Collider* c : all) EXPECT_TRUE(s.physics.physics().contains(c->physics_id())) << c->type().name;
}

TEST(Physics3DComponents, SecondRigidbodyOnAnObjectDoesNothing) {
    Scene3D s;
    SceneObject& ball = s.body("ball", {0, 5, 0});
    Rigidbody& first = Scene3D::rb(ball);
    // An object that already has a body gets that one back, not a new one.
    EXPECT_EQ(&get_or_add_rigidbody(ball), &first);
    Rigidbody& second = s.world.add<Rigidbody>(ball);
    s.world.step_seconds(0.5f);
    // The second component exists but has no body in the physics world, so the transform goes on
    // following the first.
    EXPECT_FALSE(s.physics.physics().contains(second.physics_id()));
    EXPECT_EQ(ball.transform().position(), first.position());
}

}  // namespace
}  // namespace engine::test3d

namespace engine::test3d {
namespace {

// The body a collider belongs to is remembered, and found again after each change that
// can alter it: bodies added, switched off or removed, parents changed on the way up.
TEST(Physics3DComponents, ColliderFindsItsBodyAgainAfterEachChange) {
    Scene3D s;
    SceneObject& cart = s.world.create("cart");
    SceneObject& trailer = s.world.create("trailer");
    SceneObject& axle = s.world.create("axle", &cart);
    SceneObject& wheel = s.box("wheel", {0, 0, 0}, {1, 1, 1});
    wheel.transform().set_parent(&axle);
    Collider& collider = *wheel.get_component<Collider>();
    auto& cart_body = s.world.add<Rigidbody>(cart);
    auto& trailer_body = s.world.add<Rigidbody>(trailer);
    for (Rigidbody* rb : {&cart_body, &trailer_body}) rb->use_gravity = false;
    // Filled in by the second case; later cases use it through the captured reference.
    Rigidbody* axle_body = nullptr;

    struct Case {
        const char* change;
        std::function<void()> apply;
        // A function, not a plain pointer, because the axle's body does not exist yet when the
        // table is built.
        std::function<Rigidbody*()> expected;
    };
    // The cases run in this order on one scene, each starting from what the last one left, so they
    // cannot be moved or run alone. The nearest enabled body on the way up from the wheel is
    // expected: axle, then cart once the axle's is off, then trailer once the axle hangs there.
    const Case cases[] = {
        {"as built", [] {}, [&] { return &cart_body; }},
        {"axle gets a body", [&] { axle_body = &s.world.add<Rigidbody>(axle); }, [&] { return axle_body; }},
        {"axle's body switched off", [&] { axle_body->set_enabled(false); }, [&] { return &cart_body; }},
        {"axle moved to the trailer", [&] { axle.transform().set_parent(&trailer); }, [&] { return &trailer_body; }},
        {"trailer deactivated", [&] { trailer.set_active(false); }, [&] { return nullptr; }},
        {"trailer active again", [&] { trailer.set_active(true); }, [&] { return &trailer_body; }},
        {"wheel moved to the cart", [&] { wheel.transform().set_parent(&cart); }, [&] { return &cart_body; }},
        {"cart's body removed", [&] { s.world.remove(cart_body); }, [&] { return nullptr; }},
        {"wheel made a root", [&] { wheel.transform().set_parent(nullptr); }, [&] { return nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        s.world.step_seconds(2 * kStep);
        EXPECT_EQ(collider.attached_rigidbody(), c.expected());
        // Checks the physics world too: the body its collider is joined to must lead back to the
        // same component, or to none.
        const BodyId joined = s.physics.physics().collider_ref(collider.physics_id()).body;
        EXPECT_EQ(s.physics.rigidbody_of(joined), c.expected());
    }
}

}  // namespace
}  // namespace engine::test3d

namespace engine::test3d {
namespace {

// Moves its object along x by `speed` units a second in every frame, as a vehicle driven
// through its transform does; `speed` 0 holds it still.
struct Driver : Component {
    float speed = 0.0f;
    void on_frame() {
        // Scaled by the frame's time, so the distance covered does not depend on the frame rate.
        // The position is written in every frame, also at speed 0.
        transform().set_position(transform().position() + Vec3(speed * world().time().delta(), 0, 0));
    }
};

// A hull (a kinematic body) driven through its transform over static volumes: the pair
// is reported on every physics step while they overlap (driving, then standing still,
// then driving out), entered once and left once.
TEST(Physics3DComponents, KinematicHullMovedByItsTransformReportsStayEveryStep) {
    registry().add<Driver>("Driver");
    struct Case {
        const char* name;
        bool hull_trigger;    // the hull's collider is a trigger volume
        bool static_trigger;  // the static one is
    };
    const Case cases[] = {
        {"hull trigger over a static box", true, false},
        {"hull trigger over a static trigger", true, true},
        {"hull box through a static trigger", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene3D s;
        s.floor();
        // The field spans x from -2 to 2 and the hull is 1 m wide, so they overlap while the
        // hull's x is between -2.5 and 2.5.
        SceneObject& field = s.box("field", {0, 0.5f, 0}, {4, 1, 4});
        field.get_component<BoxCollider>()->is_trigger = c.static_trigger;
        SceneObject& hull = s.world.create("hull");
        // The hull's underside is at 0.5: clear of the floor, but below the field's top at 1.
        hull.transform().set_position({-6, 1.0f, 0});
        s.world.add<Rigidbody>(hull).is_kinematic = true;
        s.world.add<BoxCollider>(hull).is_trigger = c.hull_trigger;
        s.world.add<Probe3D>(hull);
        Driver& driver = s.world.add<Driver>(hull);
        driver.speed = 4.0f;
        s.world.step_seconds(1.5f);  // in by now: x = 0
        driver.speed = 0.0f;
        s.world.step_seconds(3.0f);  // standing still inside
        driver.speed = 4.0f;
        s.world.step_seconds(2.0f);  // out at x = 8

        for (auto [self, other] : {std::pair{&hull, &field}, std::pair{&field, &hull}}) {
            SCOPED_TRACE(self->name());
            // Kept to the pair under test, so that a notification about another object cannot
            // upset the order.
            std::vector<Probe3D::Seen> seen;
            for (const auto& e : Scene3D::probe(*self).seen)
                if (e.other == other) seen.push_back(e);
            ASSERT_GE(seen.size(), 3u);
            EXPECT_EQ(seen.front().what, "trigger.enter");
            EXPECT_EQ(seen.back().what, "trigger.exit");
            for (size_t i = 1; i + 1 < seen.size(); ++i) {
                EXPECT_EQ(seen[i].what, "trigger.stay");
                EXPECT_EQ(seen[i].step, seen[i - 1].step + 1) << "a step inside without a stay";
            }
            const int inside = seen.back().step - seen.front().step;
            // Overlap lasts 2.5 / 4 s on the way in, 3 s standing and 2.5 / 4 s on the way out,
            // 4.25 s in all. The limit of 4 s leaves a margin for the steps at either edge.
            EXPECT_GT(inside, static_cast<int>(4.0f / kStep)) << "stays while it stood still and while it drove";
        }
    }
}

}  // namespace
}  // namespace engine::test3d

namespace engine::test3d {
namespace {

// A trigger switched on, or added, around a crate asleep on the floor meets it at once.
TEST(Physics3DComponents, TriggerSwitchedOnOrAddedOverASleepingBodyMeetsIt) {
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "added" : "switched on");
        Scene3D s;
        s.floor();
        SceneObject& crate = s.world.create("crate");
        crate.transform().set_position({0, 0.5f, 0});
        s.world.add<Rigidbody>(crate);
        s.world.add<BoxCollider>(crate);
        SceneObject& zone = s.world.create("zone");
        zone.transform().set_position({0, 1, 0});
        s.world.add<Probe3D>(zone);
        // The collider is switched off before the first step, so it cannot meet the crate early.
        if (!added) {
            s.world.add<BoxCollider>(zone).is_trigger = true;
            zone.get_component<BoxCollider>()->set_enabled(false);
        }
        s.world.step_seconds(4.0f);
        // An awake crate would make the test pass without trying the case it is for.
        ASSERT_TRUE(Scene3D::rb(crate).is_sleeping());
        if (added)
            s.world.add<BoxCollider>(zone).is_trigger = true;
        else
            zone.get_component<BoxCollider>()->set_enabled(true);
        // Enough steps for the enter and at least one stay after it.
        s.world.step_seconds(3 * kStep);
        EXPECT_EQ(Scene3D::probe(zone).count("trigger.enter"), 1);
        EXPECT_GE(Scene3D::probe(zone).count("trigger.stay"), 1);
    }
}

}  // namespace
}  // namespace engine::test3d
