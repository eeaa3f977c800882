// Bodies under gravity, forces, drag, frozen axes, swept collision and compounds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Steps PhysicsWorld3D by a fixed 0.02 s and compares how bodies move, stop and report touches
// with values worked out by hand. The usual order is static colliders first, then a body from
// body_at, which has no shape until add_collider gives it one, then velocities or forces, then
// steps, then reading the body back. Events describe the last step alone, so tests that wait for a
// touch collect them inside their loop. Tables of cases build a new world for each row, so nothing
// carries over.
constexpr float kDt = 0.02f;

// Size is the full edge length, not half of it: a box of height 1 centred at y = -0.5 has its top
// face at 0.
ColliderDesc box(Vec3 size, Vec3 local = Vec3(0.0f)) {
    ColliderDesc d;
    d.shape = BoxShape{size};
    d.local_position = local;
    return d;
}

ColliderDesc sphere(float radius) {
    ColliderDesc d;
    d.shape = SphereShape{radius};
    return d;
}

BodyId body_at(PhysicsWorld3D& world, Vec3 position, BodySettings settings = {}) {
    BodyDesc d;
    d.position = position;
    d.settings = settings;
    return world.create_body(d);
}

// Without gravity and angular drag, velocity changes only through what the test applies. Linear
// drag keeps its default, and the velocities expected in ForceModes hold only while that default
// does not slow a body.
BodySettings weightless(float mass = 1.0f) {
    BodySettings s;
    s.mass = mass;
    s.use_gravity = false;
    s.angular_drag = 0.0f;
    return s;
}

void run(PhysicsWorld3D& world, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest count; a quotient just under 200 for 4
    // seconds would otherwise be cut to 199 steps.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.step(kDt);
}

// The unit cube as a mesh, for convex hull colliders.
Mesh cube_mesh() {
    Mesh m;
    // The three low bits of i pick the signs of x, y and z, so 5 (binary 101) gives (0.5, -0.5,
    // 0.5).
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    return m;
}

// A terrain with its corner at (10, 2, -20), 32 x 10 x 32: flat at 0 except a
// plateau at half height where x >= 16 and z < 16 (grid coordinates).
ColliderId plateau_terrain(PhysicsWorld3D& world, std::vector<float>& heights) {
    // 33 samples span 32 units, so they lie 1 unit apart and a grid coordinate equals the local
    // distance from the corner. World height is 2 + sample * 10, which puts the low ground at 2
    // and the plateau at 7. The samples go into the caller's vector, which outlasts this call.
    const int res = 33;
    heights.assign(res * res, 0.0f);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            if (x >= 16 && z < 16) heights[z * res + x] = 0.5f;
    ColliderDesc d;
    d.shape = TerrainShape{res, Vec3(32.0f, 10.0f, 32.0f), heights};
    return world.create_static_collider(d, Vec3(10.0f, 2.0f, -20.0f), Quat(1, 0, 0, 0));
}

TEST(PhysicsBodies, DroppedBodyRestsOnTheGround) {
    struct Case {
        const char* name;
        bool terrain;
        Vec3 drop;
        bool hull;
        float rest_y;
    };
    // The rest height is the surface plus half the unit cube, so 2 + 0.5 = 2.5 on low ground and 7
    // + 0.5 = 7.5 on the plateau. The terrain drops land on grid points (24, 24), (24, 8) and (8,
    // 8); if x and z were swapped, (24, 8) would read low ground and fail.
    const Case cases[] = {
        {"box on box", false, {0, 3, 0}, false, 0.5f},
        {"hull on box", false, {0, 3, 0}, true, 0.5f},
        {"box on terrain, low ground", true, {10 + 24, 3.5f, -20 + 24}, false, 2.5f},
        {"box on terrain, plateau", true, {10 + 24, 8.5f, -20 + 8}, false, 7.5f},
        {"box on terrain, low ground across x", true, {10 + 8, 3.5f, -20 + 8}, false, 2.5f},
    };
    // Kept outside the loop because the mesh shape takes a pointer to it, so it must stay alive
    // while the worlds run.
    const Mesh cube = cube_mesh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        std::vector<float> heights;
        if (c.terrain)
            ASSERT_TRUE(plateau_terrain(world, heights));
        else
            world.create_static_collider(box({20, 1, 20}), {0, -0.5f, 0}, Quat(1, 0, 0, 0));
        const BodyId body = body_at(world, c.drop);
        ColliderDesc shape = box(Vec3(1.0f));
        if (c.hull) shape.shape = MeshShape{&cube, true};
        ASSERT_TRUE(world.add_collider(body, shape));
        run(world, 4.0f);
        EXPECT_NEAR(world.position(body).y, c.rest_y, 0.02f);
        EXPECT_NEAR(world.position(body).x, c.drop.x, 0.05f);
        EXPECT_TRUE(world.is_sleeping(body));
        EXPECT_LT(glm::length(world.velocity(body)), 0.05f);
    }
}

TEST(PhysicsBodies, FastProjectileStopsAtThinWallOnlyWithContinuousCollision) {
    struct Case {
        const char* name;
        bool continuous;
        bool child_box;  // a second collider: the body's shape is a compound
    };
    // At 400 units a second the bullet moves 8 units a step, visiting x = -12, -4 and 4 from its
    // start at -20. The wall fills only -0.25 to 0.25, so no step ends in overlap and only a sweep
    // can find it. A different start, speed or step could break the discrete cases.
    const Case cases[] = {
        {"continuous", true, false},
        {"discrete", false, false},
        {"continuous with a child box", true, true},
        {"discrete with a child box", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        const ColliderId wall = world.create_static_collider(box({0.5f, 10, 10}), {0, 0, 0}, Quat(1, 0, 0, 0));
        BodySettings s = weightless(0.1f);
        s.continuous = c.continuous;
        const BodyId bullet = body_at(world, {-20, 0, 0}, s);
        const ColliderId shot = world.add_collider(bullet, sphere(0.1f));
        ColliderId tail;
        if (c.child_box) tail = world.add_collider(bullet, box(Vec3(0.1f, 0.1f, 0.1f), {-0.2f, 0, 0}));
        world.set_velocity(bullet, {400, 0, 0});
        bool hit_wall = false;
        for (int i = 0; i < 10; ++i) {
            world.step(kDt);
            // Hits are gathered over all ten steps. The wall is looked for only as a: it was
            // created first, and a pair puts the collider with the lower index first.
            for (const ContactEvent& e : world.contact_events())
                hit_wall |= e.phase == ContactPhase::Enter && e.a.collider == wall &&
                            (e.b.collider == shot || e.b.collider == tail);
        }
        if (c.continuous) {
            EXPECT_LT(world.position(bullet).x, -0.25f);
            EXPECT_TRUE(hit_wall);
        } else {
            EXPECT_GT(world.position(bullet).x, 0.25f);
        }
    }
}

// A gun round (a 0.2 sphere at 3000 units a second) fired down at a box standing on flat
// ground, the box's top edge or the ground in front of it: it must touch what it meets in
// its path and report it, not hang clear of it or glide on over it.
TEST(PhysicsBodies, FastRoundTouchesTheBoxOrGroundInItsPath) {
    struct Case {
        const char* name;
        Vec3 box_centre;
        Vec3 box_size;
        bool hits_box;
    };
    // Each step carries the round about 59.3 along z and 8.9 down. One free step would end at z =
    // 46.3, y = 7.02, just above the 6.9 at which a 0.2 sphere touches ground at 6.7, so the
    // ground is met early in the second step. Both near boxes are met within the first: the low
    // one at its top edge, where the path is at about y = 8.3 against a top of 8.2, the tall one
    // on its face.
    const Case cases[] = {
        {"the top of a low box", {-2, 6.7f + 0.75f, 40}, {2.4f, 1.5f, 4.0f}, true},
        {"the face of a tall box", {-2, 6.7f + 3.0f, 30}, {4.0f, 6.0f, 4.0f}, true},
        {"the ground before a box", {-3, 6.7f + 1.0f, 160}, {4.0f, 2.0f, 4.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        const int res = 91;
        std::vector<float> heights(res * res, 0.134f);  // flat, 6.7 units up
        ColliderDesc ground;
        ground.shape = TerrainShape{res, Vec3(720, 50, 720), heights};
        const ColliderId terrain = world.create_static_collider(ground, {-360, 0, -120}, Quat(1, 0, 0, 0));
        const ColliderId target = world.create_static_collider(box(c.box_size), c.box_centre, Quat(1, 0, 0, 0));
        BodySettings s = weightless(1.0f);
        s.continuous = true;
        const BodyId round = body_at(world, {0.9f, 15.9f, -13.0f}, s);
        const ColliderId shot = world.add_collider(round, sphere(0.2f));
        world.set_velocity(round, Vec3(-0.043f, -0.148f, 0.988f) * 3000.0f);
        // A default id tests false, which keeps the loop running until the first touch and lets
        // the assertion tell a miss from a wrong target.
        ColliderId met;
        for (int i = 0; i < 10 && !met; ++i) {
            world.step(kDt);
            for (const ContactEvent& e : world.contact_events())
                if (e.phase == ContactPhase::Enter && (e.a.collider == shot || e.b.collider == shot))
                    met = e.a.collider == shot ? e.b.collider : e.a.collider;
        }
        ASSERT_TRUE(met) << "the round ended at z " << world.position(round).z;
        EXPECT_TRUE(met == (c.hits_box ? target : terrain)) << "the round ended at z " << world.position(round).z;
        // Met where its line first reaches the box or the ground: within a step of it.
        EXPECT_LT(world.position(round).z, c.box_centre.z + c.box_size.z * 0.5f + 3000.0f * kDt);
    }
}

TEST(PhysicsBodies, FastBodyWithNothingToSweepIsLoggedOnce) {
    LogCapture log;
    PhysicsWorld3D world;
    BodySettings s = weightless(0.1f);
    s.continuous = true;
    const BodyId ghost = body_at(world, {-20, 0, 0}, s);
    // The only collider is a trigger, so this continuous body has no solid shape to sweep. Ten
    // fast steps may still produce just one log line.
    ColliderDesc zone = sphere(0.1f);
    zone.trigger = true;
    world.add_collider(ghost, zone);
    for (int i = 0; i < 3; ++i) world.step(kDt);
    EXPECT_TRUE(log.lines.empty()) << "slow: nothing to say";
    world.set_velocity(ghost, {400, 0, 0});
    for (int i = 0; i < 10; ++i) world.step(kDt);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("sweep"));
}

TEST(PhysicsBodies, ForceModes) {
    struct Case {
        const char* name;
        ForceMode mode;
        float amount;
        bool every_step;
        int steps;
        float velocity;  // mass 2
    };
    // With mass 2, an impulse of 4 gives 4 / 2 = 2, and a force of 10 over 50 steps of 0.02 s
    // gives 10 / 2 * 1 = 5. In the last row the force must be cleared after its step: velocity
    // stays at 5 * 0.02 = 0.1, where a force that persisted for five steps would give 0.5.
    const Case cases[] = {
        {"impulse of m*v gives v", ForceMode::Impulse, 4.0f, false, 1, 2.0f},
        {"velocity change ignores mass", ForceMode::VelocityChange, 3.0f, false, 1, 3.0f},
        {"force for one second gives F/m", ForceMode::Force, 10.0f, true, 50, 5.0f},
        {"acceleration for one second", ForceMode::Acceleration, 4.0f, true, 50, 4.0f},
        {"force added once acts in one step", ForceMode::Force, 10.0f, false, 5, 10.0f / 2.0f * kDt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        const BodyId body = body_at(world, {0, 0, 0}, weightless(2.0f));
        world.add_collider(body, sphere(0.5f));
        for (int i = 0; i < c.steps; ++i) {
            if (i == 0 || c.every_step) world.add_force(body, {c.amount, 0, 0}, c.mode);
            world.step(kDt);
        }
        EXPECT_NEAR(world.velocity(body).x, c.velocity, 1e-3f);
        EXPECT_NEAR(world.velocity(body).y, 0.0f, 1e-6f);
    }
}

TEST(PhysicsBodies, DragScalesVelocityEachStep) {
    PhysicsWorld3D world;
    BodySettings s = weightless();
    s.drag = 2.0f;
    s.angular_drag = 5.0f;
    const BodyId body = body_at(world, {0, 0, 0}, s);
    world.add_collider(body, sphere(0.5f));
    world.set_velocity(body, {10, 0, 0});
    world.set_angular_velocity(body, {0, 4, 0});
    world.step(kDt);
    // Drag divides by 1 + drag * dt: 10 / 1.04 is about 9.615 and 4 / 1.1 about 3.636. Multiplying
    // by 1 - drag * dt would give 9.6 and 3.6, which the tolerance rejects.
    EXPECT_NEAR(world.velocity(body).x, 10.0f / (1.0f + 2.0f * kDt), 1e-4f);
    EXPECT_NEAR(world.angular_velocity(body).y, 4.0f / (1.0f + 5.0f * kDt), 1e-4f);
}

TEST(PhysicsBodies, FrozenAxesDoNotMove) {
    struct Case {
        const char* name;
        AxisFlags position, rotation;
        Vec3 moved, turned;  // 1 where the body should move or turn
    };
    const Case cases[] = {
        {"nothing frozen", {}, {}, {1, 1, 1}, {1, 1, 1}},
        {"position y", {false, true, false}, {}, {1, 0, 1}, {1, 1, 1}},
        {"rotation x and z", {}, {true, false, true}, {1, 1, 1}, {0, 1, 0}},
        {"everything", {true, true, true}, {true, true, true}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        BodySettings s;
        s.freeze_position = c.position;
        s.freeze_rotation = c.rotation;
        const BodyId body = body_at(world, {0, 10, 0}, s);
        world.add_collider(body, box(Vec3(1.0f)));
        world.add_force(body, {1, 1, 1}, ForceMode::Impulse);  // gravity pulls y down past it
        world.add_torque(body, {1, 1, 1}, ForceMode::Impulse);
        run(world, 0.5f);
        const Vec3 moved = world.position(body) - Vec3(0, 10, 0);
        const Vec3 turned = world.angular_velocity(body);
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            // Both sides are booleans, so this fails when a frozen axis moves and also when a free
            // one stays put.
            EXPECT_EQ(std::abs(moved[axis]) > 1e-3f, c.moved[axis] != 0.0f);
            EXPECT_EQ(std::abs(turned[axis]) > 1e-3f, c.turned[axis] != 0.0f);
        }
    }
}

TEST(PhysicsBodies, ExplosionPushesNearBodiesMoreAndNoneBeyondItsRadius) {
    PhysicsWorld3D world;
    std::vector<BodyId> bodies;
    // The blast radius is 10. The box at 12 has its nearest face at 11.5, so it is out of reach by
    // face or by centre.
    for (float x : {2.0f, 5.0f, 12.0f}) {
        bodies.push_back(body_at(world, {x, 0, 0}, weightless()));
        world.add_collider(bodies.back(), box(Vec3(1.0f)));
    }
    for (BodyId b : bodies) world.add_explosion_force(b, 10.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    world.step(kDt);
    const float near = world.velocity(bodies[0]).x, mid = world.velocity(bodies[1]).x;
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, 0.0f);
    EXPECT_EQ(world.velocity(bodies[2]), Vec3(0.0f));
    EXPECT_NEAR(world.velocity(bodies[0]).y, 0.0f, 1e-5f);

    // Lowering the blast point lifts what it throws.
    world.add_explosion_force(bodies[0], 10.0f, {0, 0, 0}, 10.0f, 2.0f, ForceMode::Impulse);
    world.step(kDt);
    EXPECT_GT(world.velocity(bodies[0]).y, 1.0f);
}

TEST(PhysicsBodies, CompoundBodyNamesTheColliderThatTouched) {
    PhysicsWorld3D world;
    // Spans x from -1.5 to -0.5 with its top at 0, so it lies under the left box while the right
    // one has nothing beneath it.
    const ColliderId pedestal = world.create_static_collider(box({1, 1, 1}), {-1, -0.5f, 0}, Quat(1, 0, 0, 0));
    const BodyId body = body_at(world, {0, 1, 0});
    const ColliderId left = world.add_collider(body, box(Vec3(0.8f), {-1, 0, 0}));
    const ColliderId right = world.add_collider(body, box(Vec3(0.8f), {1, 0, 0}));
    bool left_touched = false;
    // Stops at the first touch, before the body, held up on one side only, can tip over; the ray
    // below needs the right box still about 1 unit to the right of the body.
    for (int i = 0; i < 100 && !left_touched; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : world.contact_events()) {
            EXPECT_NE(e.b.collider, right);
            left_touched |= e.a.collider == pedestal && e.b.collider == left && e.b.body == body;
        }
    }
    EXPECT_TRUE(left_touched);
    const auto hit = world.raycast(world.position(body) + Vec3(1, 3, 0), {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.collider, right);
}

TEST(PhysicsBodies, KinematicBodyFollowsMovesAndCarriesItsTrigger) {
    PhysicsWorld3D world;
    BodySettings s;
    s.kinematic = true;
    const BodyId platform = body_at(world, {0, 0, 0}, s);
    world.add_collider(platform, box({4, 0.5f, 4}));
    ColliderDesc zone = box(Vec3(1.0f), {0, 1, 0});
    zone.trigger = true;
    const ColliderId trigger = world.add_collider(platform, zone);
    const BodyId crate = body_at(world, {0, 1.0f, 0});
    world.add_collider(crate, box(Vec3(0.5f)));
    run(world, 1.0f);
    for (int i = 1; i <= 50; ++i) {
        // The target is an absolute position, not an offset: it rises 0.02 a step, or 1 unit a
        // second, and ends at 0.02 * 50 = 1.
        world.move_position(platform, {0, 0.02f * i, 0});
        world.step(kDt);
    }
    EXPECT_NEAR(world.position(platform).y, 1.0f, 1e-5f);
    EXPECT_NEAR(world.position(crate).y, 1.0f + 0.25f + 0.25f, 0.05f);  // carried up
    EXPECT_NEAR(world.collider_bounds(trigger).center.y, 2.0f, 1e-4f);
    bool crate_inside = false;
    for (const TriggerEvent& e : world.trigger_events()) crate_inside |= e.a.collider == trigger || e.b.collider == trigger;
    EXPECT_TRUE(crate_inside);
}

TEST(PhysicsBodies, RejectsNonFiniteInput) {
    PhysicsWorld3D world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BodyDesc bad;
    bad.position = {nan, 0, 0};
    EXPECT_FALSE(world.create_body(bad));
    const BodyId body = body_at(world, {0, 0, 0}, weightless());
    world.add_collider(body, sphere(0.5f));
    ColliderDesc bad_shape = sphere(nan);
    EXPECT_FALSE(world.add_collider(body, bad_shape));
    // None of these calls may change the body. The explosion has finite numbers, but dividing a
    // distance by its radius of 0 would not stay finite.
    world.add_force(body, {nan, 0, 0});
    world.set_velocity(body, {0, nan, 0});
    world.add_explosion_force(body, 1.0f, {0, 0, 0}, 0.0f);
    world.set_position(body, {0, 0, nan});
    world.step(nan);
    // An ordinary step gives any bad value that was stored a chance to show. NaN is unequal to
    // everything, so even one in the state would fail the exact comparisons below.
    world.step(kDt);
    EXPECT_EQ(world.position(body), Vec3(0.0f));
    EXPECT_EQ(world.velocity(body), Vec3(0.0f));
}

}  // namespace
}  // namespace engine
