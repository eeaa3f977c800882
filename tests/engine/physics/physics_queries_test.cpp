// Ray, line, sweep and overlap queries; mesh and terrain colliders after edits.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/mesh.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Turns a layer index into its bit in a query mask, so `~layer(1)` means every layer except 1. The
// index must stay within 0..31 for the shift to be defined.
constexpr uint32_t layer(int l) { return 1u << l; }

// `size` is the full extent, not the half extent: Vec3(2.0f) centred at z 5 spans z 4..6, and the
// distances expected below are worked out from that.
ColliderDesc box(Vec3 size, int layer, bool trigger = false) {
    ColliderDesc d;
    d.shape = BoxShape{size};
    d.layer = layer;
    d.trigger = trigger;
    return d;
}

// Along +z at y = 1: a floor (layer 0) below, box A (layer 1) at z 4..6, trigger T
// (layer 2) at z 9..11, box B (layer 3) at z 14..16.
struct Corridor {
    // Must stay the first member: members are initialised in declaration order, and the collider
    // initialisers below call into `world`. The floor is 1 thick and centred at y -0.5, which puts
    // its top at y 0.
    PhysicsWorld3D world;
    ColliderId floor = world.create_static_collider(box({40, 1, 40}, 0), {0, -0.5f, 0}, Quat(1, 0, 0, 0));
    ColliderId a = world.create_static_collider(box(Vec3(2.0f), 1), {0, 1, 5}, Quat(1, 0, 0, 0));
    ColliderId t = world.create_static_collider(box(Vec3(2.0f), 2, true), {0, 1, 10}, Quat(1, 0, 0, 0));
    ColliderId b = world.create_static_collider(box(Vec3(2.0f), 3), {0, 1, 15}, Quat(1, 0, 0, 0));
};

// Colliders made after others of the same kind went (their shapes serve again) are hit
// where their own sizes say, whatever went before.
TEST(PhysicsQueries, CollidersMadeAfterRemovedOnesAreHitAtTheirOwnSizes) {
    PhysicsWorld3D world;
    for (int round = 0; round < 3; ++round) {
        const ColliderId small = world.create_static_collider(box(Vec3(2.0f), 1), {0, 0, 5}, Quat(1, 0, 0, 0));
        const ColliderId large = world.create_static_collider(box(Vec3(6.0f), 1), {0, 0, 20}, Quat(1, 0, 0, 0));
        const auto hit_small = world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(hit_small);
        // Size 2 centred at z 5 puts the near face at z 4. The large box stands behind on the same
        // line, so this ray can't tell anything about it yet.
        EXPECT_NEAR(hit_small->distance, 4.0f, 0.05f) << round;
        // The small box has to go before the large one can be measured, as it hides it from the
        // ray. What is left has its near face at 20 - 3 = 17.
        world.remove_collider(small);
        const auto hit_large = world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(hit_large);
        EXPECT_NEAR(hit_large->distance, 17.0f, 0.05f) << round;
        world.remove_collider(large);
        // Nothing may remain in the world before the next box is made, or a leftover could answer
        // in its place.
        EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
        // The next round makes them the other way about first: sizes must not swap.
        const ColliderId swapped = world.create_static_collider(box(Vec3(6.0f), 1), {0, 0, 5}, Quat(1, 0, 0, 0));
        const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(hit);
        // A size of 6 at the place where the small box stood: 5 - 3 = 2. If the small shape came
        // back with its old size, this would read 4.
        EXPECT_NEAR(hit->distance, 2.0f, 0.05f) << round;
        world.remove_collider(swapped);
    }
}

TEST(PhysicsQueries, RaycastFindsTheNearestColliderItMaySee) {
    struct Case {
        const char* name;
        Vec3 origin;
        float max_distance;
        uint32_t mask;
        QueryTriggers triggers;
        // A pointer to member lets the table name a collider before any Corridor exists;
        // `c.*k.expected` looks it up in the one built after the table.
        ColliderId Corridor::*expected;  // null: no hit
        float distance;
    };
    const uint32_t all = kAllLayers;
    const Case cases[] = {
        {"first box", {0, 1, 0}, 100, all, QueryTriggers::Collide, &Corridor::a, 4},
        {"box masked out: the trigger", {0, 1, 0}, 100, ~layer(1), QueryTriggers::Collide, &Corridor::t, 9},
        {"triggers ignored", {0, 1, 0}, 100, ~layer(1), QueryTriggers::Ignore, &Corridor::b, 14},
        {"only the far layer", {0, 1, 0}, 100, layer(3), QueryTriggers::Collide, &Corridor::b, 14},
        {"too short", {0, 1, 0}, 3.5f, all, QueryTriggers::Collide, nullptr, 0},
        {"from inside a box it misses that box", {0, 1, 5}, 100, all, QueryTriggers::Collide, &Corridor::t, 4},
        {"from inside a trigger", {0, 1, 10}, 100, all, QueryTriggers::Collide, &Corridor::b, 4},
    };
    Corridor c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The direction is deliberately not of unit length. Distances must still come out in world
        // units: box A is expected at 4, not at 2 as it would be if counted in lengths of the
        // direction vector.
        const auto hit = c.world.raycast(k.origin, {0, 0, 2}, k.max_distance, k.mask, k.triggers);
        if (!k.expected) {
            EXPECT_FALSE(hit);
            // A miss leaves no hit to inspect, so the checks below have to be skipped for this
            // case.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider.collider, c.*k.expected);
        EXPECT_NEAR(hit->distance, k.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, k.origin.z + k.distance, 1e-3f);
        // The ray travels along +z, so the face it meets looks back along -z. This holds for each
        // collider in the table, since they are all unrotated boxes.
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    }
}

TEST(PhysicsQueries, RaycastAllAndLinecast) {
    Corridor c;
    std::vector<RaycastHit> hits;
    // The floor's layer is masked out and triggers are let in, which leaves A, T and B as
    // candidates.
    c.world.raycast_all({0, 1, -5}, {0, 0, 1}, 100, ~layer(0), QueryTriggers::Collide, hits);
    // Fatal on a wrong count, because the lines below index the vector. They also pin the order,
    // nearest first.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.collider, c.a);
    EXPECT_EQ(hits[1].collider.collider, c.t);
    EXPECT_EQ(hits[2].collider.collider, c.b);
    // The ray starts at z -5 and B's near face is at z 14, so the distance is 19.
    EXPECT_NEAR(hits[2].distance, 19.0f, 1e-3f);

    // The segment stops at z 3.9, just short of A's near face at z 4: a linecast must not look
    // past its end point.
    EXPECT_FALSE(c.world.linecast({0, 1, 0}, {0, 1, 3.9f}));
    const auto down = c.world.linecast({0, 1, 0}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider.collider, c.floor);
    EXPECT_NEAR(down->point.y, 0.0f, 1e-3f);
}

TEST(PhysicsQueries, SphereCastIsWiderThanARay) {
    Corridor c;
    // At x = 1.4 a ray passes beside box A; a sphere of radius 0.5 clips its edge.
    EXPECT_FALSE(c.world.raycast({1.4f, 1, 0}, {0, 0, 1}, 20, ~layer(0)));
    // Box A ends at x 1, so the sphere's centre passes 0.4 beside its edge. With radius 0.5 it
    // touches when the centre is sqrt(0.25 - 0.16) = 0.3 short of the face, which gives the 3.7
    // expected below.
    const auto hit = c.world.sphere_cast({1.4f, 1, 0}, 0.5f, {0, 0, 1}, 20, ~layer(0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.collider, c.a);
    EXPECT_NEAR(hit->distance, 4.0f - 0.3f, 0.04f);  // box edges are rounded by the margin
    // Both end points share x 1.4 and differ in y alone, so the capsule has the same 0.4 gap to
    // A's edge as the sphere and must clip it too.
    const auto capsule = c.world.capsule_cast({1.4f, 0.8f, 0}, {1.4f, 1.2f, 0}, 0.5f, {0, 0, 1}, 20, ~layer(0));
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->collider.collider, c.a);
}

// Like rays, casts pass over the colliders they start in and report what lies beyond.
TEST(PhysicsQueries, CastsPassOverCollidersTheyStartIn) {
    struct Case {
        const char* name;
        float start_z;
        float radius;
    };
    const Case cases[] = {
        {"centre inside box A", 5.0f, 0.5f},
        {"poking into A's near face", 3.8f, 0.5f},
        {"poking out of A's far face", 6.3f, 0.5f},
        {"wider than A, around it", 5.0f, 2.5f},
    };
    Corridor c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Trigger T stands between A and B and would be hit first, so triggers are ignored. The
        // floor is masked out because the widest sphere, radius 2.5 at y 1, reaches below its top.
        const auto hit = c.world.sphere_cast({0, 1, k.start_z}, k.radius, {0, 0, 1}, 20, ~layer(0), QueryTriggers::Ignore);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider.collider, c.b);
        // Travel ends when the front of the sphere meets B's near face at z 14. Starting at 6.3
        // with radius 0.5 gives 14 - 0.5 - 6.3 = 7.2; the sphere that surrounds A gives 14 - 2.5 -
        // 5 = 6.5.
        EXPECT_NEAR(hit->distance, 14.0f - k.radius - k.start_z, 0.05f);
        const auto capsule = c.world.capsule_cast({0, 0.8f, k.start_z}, {0, 1.2f, k.start_z}, k.radius, {0, 0, 1}, 20,
                                                  ~layer(0), QueryTriggers::Ignore);
        ASSERT_TRUE(capsule);
        EXPECT_EQ(capsule->collider.collider, c.b);
    }
}

// The veil stands in front of the wall on the same line, so the collider that comes back shows
// whether the ignored layer was looked at. Each query is called both with and without a mask
// argument, so that its own default is what gets tested.
TEST(PhysicsQueries, WithoutAMaskQueriesLeaveOutTheLayerThatIgnoresRays) {
    PhysicsWorld3D world;
    const ColliderId veil = world.create_static_collider(box(Vec3(2.0f), kIgnoreRaycastLayer), {0, 0, 5}, Quat(1, 0, 0, 0));
    const ColliderId wall = world.create_static_collider(box(Vec3(2.0f), 0), {0, 0, 10}, Quat(1, 0, 0, 0));
    using Query = std::function<std::optional<RaycastHit>(std::optional<uint32_t>)>;
    const Vec3 from{0, 0, 0}, along{0, 0, 1};
    const struct {
        const char* name;
        // An empty optional selects the call that leaves the mask out. Passing some default value
        // from here instead would test that value and not the one the query declares.
        Query query;
    } cases[] = {
        {"raycast", [&](auto m) { return m ? world.raycast(from, along, 20, *m) : world.raycast(from, along, 20); }},
        {"linecast", [&](auto m) { return m ? world.linecast(from, {0, 0, 20}, *m) : world.linecast(from, {0, 0, 20}); }},
        {"sphere cast",
         [&](auto m) { return m ? world.sphere_cast(from, 0.3f, along, 20, *m) : world.sphere_cast(from, 0.3f, along, 20); }},
        {"capsule cast", [&](auto m) {
             const Vec3 top{0, 0.3f, 0};
             return m ? world.capsule_cast(from, top, 0.3f, along, 20, *m) : world.capsule_cast(from, top, 0.3f, along, 20);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto unmasked = c.query(std::nullopt);
        ASSERT_TRUE(unmasked);
        EXPECT_EQ(unmasked->collider.collider, wall);
        const auto all = c.query(kAllLayers);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->collider.collider, veil);  // asked for by name, it is seen
    }
}

// A kinematic body moved by code, before the step that carries it there: queries find it
// where it was put (its broadphase bounds catch up at the first query).
TEST(PhysicsQueries, KinematicBodyMovedBeforeTheStepIsFoundWhereItWasPut) {
    PhysicsWorld3D world;
    BodyDesc d;
    d.settings.kinematic = true;
    const BodyId mover = world.create_body(d);
    ColliderDesc zone = box(Vec3(1.0f), 0, true);
    const ColliderId hull = world.add_collider(mover, box(Vec3(1.0f), 0));
    const ColliderId trigger = world.add_collider(mover, zone);
    // One step with the body at its starting pose, so the moves below act on a body the world has
    // already simulated.
    world.step(0.02f);
    for (const float x : {10.0f, 20.0f}) {
        SCOPED_TRACE(x);
        // No step follows within the loop, so the second x also moves a body whose previous move
        // was never carried out by a step.
        world.move_pose(mover, {x, 0, 0}, Quat(1, 0, 0, 0));
        world.move_pose(mover, {x, 0, 5}, Quat(1, 0, 0, 0));  // moved twice: the last one holds
        // Hull and trigger fill the same space. Ignoring triggers leaves the hull as the one
        // possible answer.
        const auto hit = world.raycast({x, 5, 5}, {0, -1, 0}, 10, kAllLayers, QueryTriggers::Ignore);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider.collider, hull);
        std::vector<ColliderId> found;
        world.overlap_sphere({x, 0, 5}, 0.2f, kAllLayers, QueryTriggers::Collide, found);
        // Vector comparison depends on order: the hull was added before the trigger and is
        // expected first.
        EXPECT_EQ(found, (std::vector<ColliderId>{hull, trigger}));
        // Looks straight down at z 0, where the first of the two moves would have put the body.
        // The boxes now span z 4.5..5.5, so a hit here would mean the earlier pose was still in
        // use.
        EXPECT_FALSE(world.raycast({x, 5, 0}, {0, -1, 0}, 10));
    }
}

TEST(PhysicsQueries, OverlapSphere) {
    Corridor c;
    std::vector<ColliderId> found;
    // The sphere reaches from z 5.5 to 9.5, cutting into A, which ends at z 6, and T, which starts
    // at z 9.
    c.world.overlap_sphere({0, 1, 7.5f}, 2.0f, ~layer(0), QueryTriggers::Collide, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{c.a, c.t}));
    // `found` goes in again without being cleared. The expectations hold only if each query
    // replaces what the vector held before.
    c.world.overlap_sphere({0, 1, 7.5f}, 2.0f, ~layer(0), QueryTriggers::Ignore, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{c.a}));
    // With every layer allowed, the same sphere dips to y -1 and so takes in the floor, listed
    // ahead of A.
    c.world.overlap_sphere({0, 1, 7.5f}, 2.0f, kAllLayers, QueryTriggers::Ignore, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{c.floor, c.a}));
    // Radius 0.9 covers z 6.6..8.4 and goes down to y 0.1, which falls just short of A, T and the
    // floor alike.
    c.world.overlap_sphere({0, 1, 7.5f}, 0.9f, kAllLayers, QueryTriggers::Collide, found);
    EXPECT_TRUE(found.empty());
}

// Shoots down from 50 above `at` to 50 below it. A miss gives -1000, far from any height expected
// here, so a caller's comparison fails instead of reading an empty result.
float ground_height(const PhysicsWorld3D& world, Vec3 at) {
    const auto hit = world.raycast(at + Vec3(0, 50, 0), {0, -1, 0}, 100);
    return hit ? hit->point.y : -1000.0f;
}

TEST(PhysicsQueries, MeshColliderFollowsNewMeshVersions) {
    Mesh quad;
    quad.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    quad.triangles = {0, 1, 2, 0, 2, 3};
    ColliderDesc d;
    // The shape takes the mesh by address, so `quad` is declared before the world and outlives it.
    d.shape = MeshShape{&quad, false};
    PhysicsWorld3D world;
    const ColliderId mesh = world.create_static_collider(d, {0, 1, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(mesh);
    // Rays report where bodies rest: a collision margin out from the triangles.
    EXPECT_NEAR(ground_height(world, {3, 0, 3}), 1.0f, 0.05f);

    // Writing to the vertices directly leaves the mesh's version as it was; `changed()` below is
    // what marks the edit. Until then the collider must go on answering with the old surface.
    for (Vec3& v : quad.vertices) v.y = 2.0f;
    world.update_mesh(mesh, quad);  // same version: no rebuild
    EXPECT_NEAR(ground_height(world, {3, 0, 3}), 1.0f, 0.05f);
    quad.changed();
    world.update_mesh(mesh, quad);
    // The vertices now lie at y 2 in the mesh's own space and the collider sits at y 1, so the
    // surface is at 3.
    EXPECT_NEAR(ground_height(world, {3, 0, 3}), 3.0f, 0.05f);

    // The quad has four vertices, so index 9 points at none of them.
    quad.triangles = {0, 1, 9};
    quad.changed();
    world.update_mesh(mesh, quad);  // bad index: keeps the last good shape
    EXPECT_NEAR(ground_height(world, {3, 0, 3}), 3.0f, 0.05f);
}

TEST(PhysicsQueries, TerrainFollowsHeightEdits) {
    // Eleven samples span 10 units, so they lie 1 apart. With the corner at -5, sample 7 falls on
    // world 2.
    const int res = 11;
    std::vector<float> heights(res * res, 0.0f);
    ColliderDesc d;
    // The heights are fractions of the vertical size: 0.1 with a size of 2 stands for 0.2 in the
    // world.
    d.shape = TerrainShape{res, Vec3(10.0f, 2.0f, 10.0f), heights};
    PhysicsWorld3D world;
    const ColliderId terrain = world.create_static_collider(d, {-5, 0, -5}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(terrain);
    EXPECT_NEAR(ground_height(world, {2, 0, 2}), 0.0f, 1e-3f);

    BodyDesc crate_desc;
    crate_desc.position = {2.3f, 1, 2.7f};
    const BodyId crate = world.create_body(crate_desc);
    ColliderDesc crate_box;
    crate_box.shape = BoxShape{Vec3(1.0f)};
    world.add_collider(crate, crate_box);
    // Four seconds of simulation let the crate drop from y 1 and fall asleep, which the wake check
    // further down depends on.
    for (int i = 0; i < 200; ++i) world.step(0.02f);
    ASSERT_TRUE(world.is_sleeping(crate));

    // Grid point (x 7, z 7) sits at world (2, 2); raise the cell around the crate a little.
    for (int z = 6; z <= 9; ++z)
        for (int x = 6; x <= 9; ++x) heights[z * res + x] = 0.1f;
    world.update_heights(terrain, heights);
    // The point lies midway between samples 6 and 7, which were both raised to 0.1, so the ground
    // there is flat at 0.2.
    EXPECT_NEAR(ground_height(world, {1.5f, 0, 1.5f}), 0.2f, 1e-3f);
    // The edit itself must wake the crate, with no step in between. Left asleep, it would stay
    // sunk in the raised ground.
    EXPECT_FALSE(world.is_sleeping(crate));
    for (int i = 0; i < 100; ++i) world.step(0.02f);
    // Ground at 0.2 plus half the crate's height of 1 gives 0.7.
    EXPECT_NEAR(world.position(crate).y, 0.7f, 0.05f);
}

}  // namespace
}  // namespace engine
