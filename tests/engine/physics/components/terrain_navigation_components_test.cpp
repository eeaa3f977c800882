/*
 * Checks terrain, navigation agents and the character controller in the same headless physics
 * scenes. Terrain is edited and then measured by rays, which shows that the collider follows the
 * height data. Agents are given a destination and watched while the world steps, and the
 * controller is moved by hand before each frame.
 */
#include <cmath>

#include "engine/navigation/nav_components.h"
#include "engine/physics/components/character_controller_component.h"
#include "engine/terrain/terrain_component.h"
#include "physics_3d_fixture.h"

namespace engine::test3d {
namespace {

// 16 x 16 m of flat terrain, 10 m high at 1, corner at (-8, 0, -8).
SceneObject& flat_terrain(Scene3D& s) {
    SceneObject& o = s.world.create("terrain");
    o.transform().set_position({-8, 0, -8});
    auto& t = s.world.add<Terrain>(o);
    t.size = {16, 10, 16};
    // 17 samples across 16 m put one on every metre, so sample 8 is the middle.
    t.resolution = 17;
    s.world.add<TerrainCollider>(o);
    return o;
}

float ground_below(Scene3D& s, float x, float z) {
    // The ray covers y from 50 down to -50. A miss gives -1000, which no expected height comes
    // near.
    auto hit = s.physics.raycast({x, 50, z}, {0, -1, 0}, 100);
    return hit ? 50.0f - hit->distance : -1000.0f;
}

TEST(TerrainComponent, EditsMoveItsColliderAndItsMesh) {
    Scene3D s;
    Terrain& t = *flat_terrain(s).get_component<Terrain>();
    s.world.step(3);
    EXPECT_NEAR(ground_below(s, 0, 0), 0.0f, 1e-3f);
    const uint32_t mesh_version = t.mesh().version;

    // A 3 x 3 sample block at half height around the centre (sample 8, 8 is world 0, 0).
    t.terrain_data().set_heights(7, 7, SampleBlock(3, 3, 1, 0.5f));
    // The height data answers at once, before any step: 0.5 * 10 = 5. The collider is measured
    // only after the steps below.
    EXPECT_NEAR(t.sample_height({0, 0, 0}), 5.0f, 1e-4f);
    s.world.step(2);
    EXPECT_NEAR(ground_below(s, 0, 0), 5.0f, 1e-3f);
    // This is sample 2, 2, outside the edited block of 7 to 9, so it must stay flat.
    EXPECT_NEAR(ground_below(s, -6, -6), 0.0f, 1e-3f);
    EXPECT_NE(t.mesh().version, mesh_version);
    EXPECT_NEAR(t.mesh().bounds.max().y, 5.0f, 1e-4f);
}

TEST(TerrainComponent, HillsComeFromTheirSeedAndBadHeightsLeaveItFlat) {
    Scene3D s;
    // Makes a new terrain on each call and sets its fields before the heights are first read, so
    // equal results must come from equal seeds.
    auto hills = [&](int seed) {
        SceneObject& o = s.world.create("hills");
        auto& t = s.world.add<Terrain>(o);
        t.generator = TerrainGenerator::Hills;
        t.seed = seed;
        t.amplitude = 0.4f;
        return t.terrain_data().get_heights(0, 0, t.resolution, t.resolution).values;
    };
    const auto a = hills(1), b = hills(1), c = hills(2);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LE(*std::max_element(a.begin(), a.end()), 0.4f + 1e-6f);
    // Rules out a flat result, which would also pass the upper limit.
    EXPECT_GT(*std::max_element(a.begin(), a.end()) - *std::min_element(a.begin(), a.end()), 0.1f);

    // A resolution of 3 needs 3 * 3 = 9 heights and only 2 are given; the expected result is a
    // field of that resolution, all zero.
    SceneObject& o = *s.world.load_objects(R"({"name": "bad", "components": [
        {"type": "Terrain", "resolution": 3, "heights": [0.5, 0.5]}]})").at(0);
    const HeightField& f = o.get_component<Terrain>()->terrain_data();
    EXPECT_EQ(f.resolution(), 3);
    for (float h : f.heights()) EXPECT_EQ(h, 0.0f);
}

// 20 x 20 m of ground with a 4 x 2 x 8 m wall across the straight way from (-6, 0, 0) to
// (6, 0, 0), and a 4 x 4 m island 6 m off the ground's +x edge.
struct NavScene : Scene3D {
    SceneObject& walker;
    // The walker is created first because the member is a reference; its agent is added once the
    // ground, wall and island are in place.
    NavScene() : walker(world.create("walker")) {
        world.add<NavMeshSurface>(world.create("surface"));
        static_box("ground", {0, -0.5f, 0}, {20, 1, 20}, NavMeshStaticArea::Walkable);
        static_box("wall", {0, 1, 0}, {4, 2, 8}, NavMeshStaticArea::Obstacle);
        static_box("island", {18, -0.5f, 0}, {4, 1, 4}, NavMeshStaticArea::Walkable);
        walker.transform().set_position({-6, 0, 0});
        world.add<NavMeshAgent>(walker);
    }
    void static_box(const char* name, Vec3 position, Vec3 size, NavMeshStaticArea area) {
        SceneObject& o = box(name, position, size);
        world.add<NavMeshStatic>(o).area = area;
    }
    NavMeshAgent& agent() { return *walker.get_component<NavMeshAgent>(); }
    // The wall's own footprint, x from -2 to 2 and z from -4 to 4, and so tied to its size above.
    static bool in_wall(Vec3 p) { return std::abs(p.x) < 2.0f && std::abs(p.z) < 4.0f; }
};

TEST(NavMeshAgentComponent, WalksAroundAnObstacleOrToTheNearestPointItCanReach) {
    struct Case {
        const char* name;
        Vec3 destination;
        Vec3 arrives;
        NavPathStatus status;
    };
    // The ground ends at x = 10 and the island starts at 16, so the second walk must end just
    // inside the edge, with a partial path.
    const Case cases[] = {
        {"around the wall", {6, 0, 0}, {6, 0, 0}, NavPathStatus::Complete},
        {"to the island: stops at the near edge", {18, 0, 0}, {9.5f, 0, 0}, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        NavMeshAgent& agent = s.agent();
        ASSERT_TRUE(agent.set_destination(c.destination));  // before the mesh exists: planned when it does
        EXPECT_TRUE(agent.path_pending());
        bool went_round = false;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            s.world.step(1);
            const Vec3 p = s.walker.transform().position();
            // Checked in every frame, since a short cut through the wall would not show in the
            // final position.
            ASSERT_FALSE(NavScene::in_wall(p)) << "frame " << frame << " at " << p.x << ", " << p.z;
            // The straight way keeps z at 0; only a path past an end of the wall goes beyond 4.
            went_round |= std::abs(p.z) > 4.0f;
        }
        EXPECT_TRUE(went_round);
        EXPECT_FALSE(agent.path_pending());
        EXPECT_EQ(agent.path_status(), c.status);
        const Vec3 p = s.walker.transform().position();
        EXPECT_NEAR(p.x, c.arrives.x, 0.6f);
        EXPECT_NEAR(p.z, c.arrives.z, 0.6f);
        EXPECT_NEAR(agent.remaining_distance(), 0.0f, 0.1f);
        EXPECT_NEAR(glm::length(agent.velocity()), 0.0f, 1e-3f);
    }
}

TEST(NavMeshAgentComponent, StopsWhenToldAndWarpsWhenMovedByCode) {
    NavScene s;
    NavMeshAgent& agent = s.agent();
    s.world.step(2);
    ASSERT_TRUE(agent.set_destination({6, 0, -8}));
    agent.set_stopped(true);
    s.world.step(60);
    EXPECT_NEAR(s.walker.transform().position().x, -6.0f, 1e-3f);
    // Stopping holds the agent in place but keeps its path.
    EXPECT_TRUE(agent.has_path());
    agent.set_stopped(false);
    // From here the way to z = -8 runs along x = 6, clear of the wall. Ending there shows that the
    // agent took up the new position and kept its destination.
    s.walker.transform().set_position({6, 0, 8});  // moved by code: walks on from there
    s.world.step(60 * 8);
    EXPECT_NEAR(s.walker.transform().position().x, 6.0f, 0.3f);
    EXPECT_NEAR(s.walker.transform().position().z, -8.0f, 0.3f);
}

TEST(Physics3DCharacterController, WalksOnTheFloorHitsWallsAndEntersTriggers) {
    Scene3D s;
    s.floor();
    SceneObject& wall = s.box("wall", {3, 1, 0}, {1, 4, 4});
    SceneObject& zone = s.box("zone", {0, 1, 2}, {1, 2, 1});
    zone.get_component<BoxCollider>()->is_trigger = true;
    SceneObject& player = s.world.create("player");
    // Starts 0.05 above the height of 1 at which it comes to stand.
    player.transform().set_position({0, 1.05f, 0});
    auto& cc = s.world.add<CharacterControllerComponent>(player);
    s.world.add<Probe3D>(player);
    s.world.step(3);

    auto walk = [&](Vec3 step, int frames) {
        bool hit_wall = false;
        for (int i = 0; i < frames; ++i) {
            // The small downward part keeps pressing the player to the floor, so that it counts as
            // grounded while walking.
            cc.move(step + Vec3(0, -0.05f, 0));
            for (const ControllerColliderHit& h : cc.hits()) hit_wall |= h.object == &wall;
            s.world.step(1);
        }
        return hit_wall;
    };
    // Asks for 40 * 0.1 = 4 m, but the wall's face is at 2.5, so the centre can get no further
    // than 2.5 - 0.5 = 2.
    EXPECT_TRUE(walk({0.1f, 0, 0}, 40));  // into the wall
    EXPECT_TRUE(cc.is_grounded());
    EXPECT_NEAR(player.transform().position().x, 2.0f, 0.05f);  // stopped by it, radius 0.5
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.05f);

    s.world.step(1);
    player.transform().set_position({0, 1.0f, 0});  // moved by code
    // Walks 20 * 0.1 = 2 m into the zone, which starts at z = 1.5.
    walk({0, 0, 0.1f}, 20);
    EXPECT_GT(player.transform().position().z, 1.5f);
    EXPECT_EQ(Scene3D::probe(zone).count("trigger.enter"), 1);
    ASSERT_GE(Scene3D::probe(player).count("trigger.enter"), 1);
    for (const auto& e : Scene3D::probe(player).seen) {
        if (e.what == "trigger.enter") {
            EXPECT_EQ(e.other, &zone);
        }
    }

    auto hit = s.physics.raycast({0, 1, -5}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &player);
    // The player has no other collider, so the ray must report the controller itself.
    EXPECT_EQ(hit->collider, &cc);
}

}  // namespace
}  // namespace engine::test3d
