/*
 * Checks navigation from mesh building to walking agents, on small scenes whose distances can be
 * worked out by hand. Inputs pair a mesh pointer with a transform and an area. A build turns them
 * into a NavMesh, which then answers nearest-point, path and raycast queries and carries agents
 * that move by repeated updates. The NavTest cases share one scene built once for the suite and
 * reach its mesh only as const, so a test that rebuilds or clears makes its own. Two parameterised
 * suites build a fresh mesh per case, one for rejected input and one for slope and climb limits.
 * The last test walks an agent over terrain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <memory>

#include "engine/log.h"
#include "engine/mesh_primitives.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/terrain/height_field.h"

namespace engine {
namespace {

// Fixed simulation step: 60 updates make one second, which the step counts in the tests below rely
// on.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kCrateHalf = 2.0f;  // the crate covers |x| < 2, |z| < 2

// Scales first and then moves, so the position is in world metres and is not multiplied by the
// scale. The unit box placed at y 1 with height 2 therefore spans y 0 to 2.
Mat4 place(Vec3 position, Vec3 scale) {
    return glm::scale(glm::translate(Mat4(1.0f), position), scale);
}

// Ignores height and treats the crate as an endless column. A positive margin widens the square on
// all four sides: 0.1 rejects points with both |x| and |z| below 2.1.
bool in_crate(Vec3 p, float margin = 0.0f) {
    return std::abs(p.x) < kCrateHalf + margin && std::abs(p.z) < kCrateHalf + margin;
}

// Distance on the ground plane. Height is left out because tests compare it separately, with a
// looser tolerance than x and z.
float flat_distance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// 20 x 20 m of ground around the origin with a 4 x 2 x 4 m crate in the middle, and a
// 4 x 4 m island whose nearest edge is 4 m off the ground's +x edge.
struct NavScene {
    // The meshes are declared before the build runs in the constructor, and the inputs point at
    // them. make_plane gives 10 x 10 m whatever its segment count, so a scale of 2 makes the 20 m
    // ground and 0.4 the 4 m island.
    Mesh plane = make_plane(20);
    Mesh box = make_box();
    NavMesh mesh;
    NavBuildResult result;

    // Keeps the result instead of checking it here; the first NavTest case asserts it and prints
    // the error.
    NavScene() { result = build(mesh); }
    // Const and writing only to its target, so a test can build the same scene into a mesh of its
    // own without touching the shared one.
    NavBuildResult build(NavMesh& target) const {
        const NavInput inputs[] = {
            {&plane, place(Vec3(0.0f), Vec3(2, 1, 2))},
            {&box, place(Vec3(0, 1, 0), Vec3(4, 2, 4)), NavArea::NotWalkable},
            {&plane, place(Vec3(16, 0, 0), Vec3(0.4f, 1, 0.4f))},
        };
        return target.build(inputs);
    }
};

// Fixture for tests that only read the shared scene. Agents are made per test, so nothing one test
// does to its agent reaches another.
class NavTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the build is paid for once and not per
    // test.
    static void SetUpTestSuite() { scene = std::make_unique<NavScene>(); }
    static void TearDownTestSuite() { scene.reset(); }
    static std::unique_ptr<NavScene> scene;
    const NavMesh& mesh() const { return scene->mesh; }

    // Updates until the agent has stood still for a second (or time runs out); checks on
    // every step that it stays out of the crate and under its speed.
    static float walk(NavAgent& agent, float max_seconds) {
        // Sums the length of the steps in 3D, so slopes and detours count. The number of steps is
        // the time limit divided by the step: 15 seconds gives about 900.
        float walked = 0.0f;
        int still = 0;
        for (int i = 0; i < static_cast<int>(max_seconds / kDt) && still < 60; ++i) {
            const Vec3 before = agent.position();
            agent.update(kDt);
            EXPECT_FALSE(in_crate(agent.position(), 0.1f)) << "at " << agent.position().x << ", " << agent.position().z;
            EXPECT_LE(glm::length(agent.velocity()), agent.speed + 1e-3f);
            const float step = glm::distance(before, agent.position());
            walked += step;
            // Any real movement sets the count back to zero, so 60 means a full second of unbroken
            // rest. An agent that never starts moving also ends the loop after 60 steps.
            still = step < 1e-6f ? still + 1 : 0;
        }
        return walked;
    }
};
std::unique_ptr<NavScene> NavTest::scene;

TEST_F(NavTest, BuildsAndProjectsPointsOntoTheGround) {
    ASSERT_TRUE(scene->result) << scene->result.error;
    EXPECT_GT(scene->result.polygons, 0);
    EXPECT_TRUE(mesh().built());

    // The point hangs 1.5 m over open ground. Projection should change only its height, hence the
    // tight tolerance on x and the loose one on y.
    const auto above = mesh().nearest_point(Vec3(3, 1.5f, 6));
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->y, 0.0f, 0.15f);
    EXPECT_NEAR(above->x, 3.0f, 1e-3f);
    // Next to the crate, the nearest walkable point keeps the agent's radius from it.
    const auto by_crate = mesh().nearest_point(Vec3(1.5f, 0, 0));
    ASSERT_TRUE(by_crate);
    EXPECT_FALSE(in_crate(*by_crate, 0.3f));
    // Far outside the ground, and in the next check not a number: both must give an empty result,
    // not some arbitrary point.
    EXPECT_FALSE(mesh().nearest_point(Vec3(100, 0, 100)));
    EXPECT_FALSE(mesh().nearest_point(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0)));
}

TEST_F(NavTest, PathsGoAroundObstaclesAndStopShortOfIslands) {
    NavPath path;
    // The straight line is 16 m and runs through the crate, so a valid path needs at least one
    // bend between its two ends.
    ASSERT_EQ(mesh().find_path(Vec3(-8, 0, 0), Vec3(8, 0, 0), path), NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    // Hugging the crate's own corners would take 2 x 6.32 + 4 = 16.65 m, and keeping 0.5 m clear
    // about 17.1 m. Anything shorter cuts through the crate, and 20 m or more is a needless
    // detour.
    EXPECT_GT(path.length(), 16.5f);
    EXPECT_LT(path.length(), 20.0f);
    // Samples along each leg, because corners that are all outside the crate do not prove that the
    // line between them is.
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(in_crate(glm::mix(path.corners[i - 1], path.corners[i], t), 0.1f));
    EXPECT_NEAR(flat_distance(path.corners.back(), Vec3(8, 0, 0)), 0.0f, 1e-3f);

    // The island is not connected: the path ends on the ground's edge nearest to it.
    ASSERT_EQ(mesh().find_path(Vec3(-8, 0, 0), Vec3(16, 0, 0), path), NavPathStatus::Partial);
    // The ground ends at x 10 and the walkable area stops about an agent's radius before it, hence
    // 9.5.
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.4f);
    EXPECT_NEAR(path.corners.back().z, 0.0f, 0.3f);

    // A start off the mesh gives no path at all. The same path object still holds corners from the
    // previous query, so the empty check shows that they are cleared.
    EXPECT_EQ(mesh().find_path(Vec3(-80, 0, 0), Vec3(8, 0, 0), path), NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavTest, RaycastStopsAtTheMeshEdge) {
    // The crate's face is at x -2 and the mesh edge about 0.5 m in front of it, so the ray from -8
    // travels about 5.5 m. The normal points back towards the start.
    const NavRaycastHit blocked = mesh().raycast(Vec3(-8, 0, 0), Vec3(8, 0, 0));
    EXPECT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.position.x, -2.5f, 0.35f);
    EXPECT_NEAR(blocked.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(blocked.distance, 5.5f, 0.35f);

    // At z 5 the ray passes beside the crate. Without a hit, position is the ray's end and
    // distance its full length.
    const NavRaycastHit clear = mesh().raycast(Vec3(-8, 0, 5), Vec3(8, 0, 5));
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(clear.position.x, 8.0f, 1e-3f);
    EXPECT_NEAR(clear.distance, 16.0f, 1e-3f);
}

// One way for a build to fail. The function gets an empty mesh, and message is a part of the
// expected error text, not the whole of it.
struct BuildErrorCase {
    const char* name;
    std::function<NavBuildResult(NavMesh&)> build;
    const char* message;
};
void PrintTo(const BuildErrorCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

class NavBuildErrorTest : public ::testing::TestWithParam<BuildErrorCase> {};

// The message must appear both in the result and in the log, so the capture starts before the
// build. Even a failed build must change the generation, and the mesh must then answer a path
// query with Invalid.
TEST_P(NavBuildErrorTest, FailsWithAClearMessageAndLeavesNoMesh) {
    const BuildErrorCase& c = GetParam();
    NavMesh mesh;
    const uint32_t generation = mesh.generation();
    LogCapture capture;
    const NavBuildResult r = c.build(mesh);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_TRUE(capture.contains(c.message));
    EXPECT_FALSE(mesh.built());
    EXPECT_NE(mesh.generation(), generation);
    NavPath path;
    EXPECT_EQ(mesh.find_path(Vec3(0.0f), Vec3(1, 0, 0), path), NavPathStatus::Invalid);
}

// Builds from a single input, seen through a span as an array of one. The input is a local, so the
// span is good only for this call. The geometry may be null, which one case depends on.
NavBuildResult build_one(NavMesh& mesh, const Mesh* geometry, NavBuildSettings settings = {},
                         Mat4 transform = Mat4(1.0f), NavArea area = NavArea::Walkable) {
    const NavInput input{geometry, transform, area};
    return mesh.build(std::span(&input, 1), settings);
}

// Static because the inputs hold a pointer to it, so it has to outlive the call that hands it out.
// Segment count 4 still covers 10 x 10 m.
const Mesh& ground() {
    static const Mesh plane = make_plane(4);
    return plane;
}

// Starts from the default settings and applies one change, so each case fails because of the field
// it names.
NavBuildSettings with(std::function<void(NavBuildSettings&)> change) {
    NavBuildSettings s;
    change(s);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavBuildErrorTest,
    ::testing::Values(
        BuildErrorCase{"no_inputs", [](NavMesh& m) { return m.build({}); }, "no walkable triangles"},
        BuildErrorCase{"null_mesh", [](NavMesh& m) { return build_one(m, nullptr); }, "input 0 has no mesh"},
        BuildErrorCase{"only_obstacles",
                       [](NavMesh& m) { return build_one(m, &ground(), {}, Mat4(1.0f), NavArea::NotWalkable); },
                       "no walkable triangles"},
        BuildErrorCase{"upside_down",
                       [](NavMesh& m) {
                           // Half a turn about x points every triangle's face down, so geometry
                           // marked walkable still offers nothing to stand on.
                           return build_one(m, &ground(), {}, glm::rotate(Mat4(1.0f), glm::radians(180.0f), Vec3(1, 0, 0)));
                       },
                       "no walkable triangles"},
        BuildErrorCase{"non_finite_vertex",
                       [](NavMesh& m) {
                           // Made once by the lambda and kept, so the pointer passed to the build
                           // stays valid.
                           static Mesh bad = [] {
                               Mesh g = make_plane(1);
                               g.vertices[2].y = std::numeric_limits<float>::infinity();
                               return g;
                           }();
                           return build_one(m, &bad);
                       },
                       "input 0 vertex 2 is not finite"},
        BuildErrorCase{"index_out_of_range",
                       [](NavMesh& m) {
                           static Mesh bad = [] {
                               Mesh g = make_plane(1);
                               // Index 4 belongs to triangle 4 / 3 = 1. A plane of one segment has
                               // 4 vertices, so only 0 to 3 are valid.
                               g.triangles[4] = 99;
                               return g;
                           }();
                           return build_one(m, &bad);
                       },
                       "triangle 1 uses vertex 99 of 4"},
        BuildErrorCase{"zero_height",
                       [](NavMesh& m) { return build_one(m, &ground(), with([](auto& s) { s.agent_height = 0; })); },
                       "agent_height"},
        BuildErrorCase{"nan_radius",
                       [](NavMesh& m) {
                           // NaN compares false with every number, so a check written only as
                           // "less than the minimum" would let it through.
                           return build_one(m, &ground(), with([](auto& s) { s.agent_radius = NAN; }));
                       },
                       "agent_radius"},
        BuildErrorCase{"vertical_slope",
                       [](NavMesh& m) { return build_one(m, &ground(), with([](auto& s) { s.max_slope = 90; })); },
                       "max_slope"},
        BuildErrorCase{"tiny_tiles",
                       [](NavMesh& m) { return build_one(m, &ground(), with([](auto& s) { s.tile_size = 4; })); },
                       "tile_size"},
        BuildErrorCase{"too_many_tiles",
                       [](NavMesh& m) {
                           // The 10 m plane becomes 10 km a side, which at 0.05 m is 200,000 cells
                           // along each edge.
                           return build_one(m, &ground(), with([](auto& s) { s.cell_size = 0.05f; }),
                                            glm::scale(Mat4(1.0f), Vec3(1000, 1, 1000)));
                       },
                       "raise cell_size or tile_size"},
        BuildErrorCase{"agent_wider_than_the_ground",
                       [](NavMesh& m) {
                           // The ground is 4 x 4 m, and taking 3 m off every side would need more
                           // than 6 m. The input triangles are walkable, so this error differs
                           // from the one for having none.
                           return build_one(m, &ground(), with([](auto& s) { s.agent_radius = 3; }),
                                            glm::scale(Mat4(1.0f), Vec3(0.4f, 1, 0.4f)));
                       },
                       "no walkable area is left"}),
    [](const ::testing::TestParamInfo<BuildErrorCase>& info) { return std::string(info.param.name); });

struct ReachCase {
    const char* name;
    bool ramp;        // a 4 m ramp up to a 1.5 m platform (about 20.6 degrees), else a bare step
    float height;     // of the platform
    float max_slope;
    float max_climb;
    NavPathStatus expected;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

class NavReachTest : public ::testing::TestWithParam<ReachCase> {};

// Searches from the ground to the top of a platform covering x 4 to 8. A failed connection is
// Partial, not Invalid, because the start is on the mesh and the path can still approach the goal.
TEST_P(NavReachTest, SlopeAndClimbDecideWhatConnects) {
    const ReachCase& c = GetParam();
    const Mesh plane = make_plane(10), box = make_box();
    std::vector<NavInput> inputs = {
        {&plane, place(Vec3(0.0f), Vec3(2, 1, 2))},
        {&box, place(Vec3(6, c.height / 2, 0), Vec3(4, c.height, 4))},  // walkable on top
    };
    if (c.ramp) {
        const float rise = std::atan2(c.height, 4.0f);
        // Read from right to left: stretch the plane to the slope's length, tilt it, then move its
        // middle to half height. For a 1.5 m rise the length is hypot(4, 1.5) = 4.27 m, so the 10
        // m plane is scaled by 0.427 and runs from (0, 0) to (4, 1.5).
        const Mat4 ramp = glm::scale(glm::rotate(glm::translate(Mat4(1.0f), Vec3(2, c.height / 2, 0)), rise, Vec3(0, 0, 1)),
                                     Vec3(std::hypot(4.0f, c.height) / 10.0f, 1, 0.4f));
        inputs.push_back({&plane, ramp});
    }
    NavBuildSettings settings;
    settings.max_slope = c.max_slope;
    settings.max_climb = c.max_climb;
    NavMesh mesh;
    const NavBuildResult r = mesh.build(inputs, settings);
    ASSERT_TRUE(r) << r.error;
    NavPath path;
    EXPECT_EQ(mesh.find_path(Vec3(-6, 0, 0), Vec3(6, c.height, 0), path), c.expected);
}

// Within the ramp pair only the slope limit changes, 30 or 15 degrees around a 20.6 degree ramp.
// The two high steps differ only in climb, 0.4 or 0.8 m against 0.6 m, so each pair isolates one
// setting.
INSTANTIATE_TEST_SUITE_P(
    Nav, NavReachTest,
    ::testing::Values(ReachCase{"gentle_enough_ramp", true, 1.5f, 30.0f, 0.4f, NavPathStatus::Complete},
                      ReachCase{"too_steep_ramp", true, 1.5f, 15.0f, 0.4f, NavPathStatus::Partial},
                      ReachCase{"low_step", false, 0.25f, 45.0f, 0.4f, NavPathStatus::Complete},
                      ReachCase{"high_step", false, 0.6f, 45.0f, 0.4f, NavPathStatus::Partial},
                      ReachCase{"high_step_long_legs", false, 0.6f, 45.0f, 0.8f, NavPathStatus::Complete}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// A destination far above or below the ground (a target on a tower, in a pit) is found on
// the ground under it; one beside the mesh ends at its nearest point, as partial.
TEST_F(NavTest, DestinationsAreFoundAtAnyHeightOrAtTheNearestPoint) {
    struct Case {
        const char* name;
        Vec3 to;
        NavPathStatus status;
        Vec3 end;
    };
    const Case cases[] = {
        {"just above", {8, 1, 0}, NavPathStatus::Complete, {8, 0, 0}},
        {"30 above", {8, 30, 0}, NavPathStatus::Complete, {8, 0, 0}},
        {"12 below", {8, -12, 3}, NavPathStatus::Complete, {8, 0, 3}},
        {"beside the ground, high up", {0, 25, 40}, NavPathStatus::Partial, {0, 0, 9.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path;
        EXPECT_EQ(mesh().find_path(Vec3(-8, 0, 0), c.to, path), c.status);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(flat_distance(path.corners.back(), c.end), 0.5f);
        EXPECT_NEAR(path.corners.back().y, 0.0f, 0.2f);

        // The agent must report the same status as the direct query and then really arrive there.
        // Its tolerance is slightly wider than the one for the path's last corner.
        NavAgent agent(mesh(), Vec3(-8, 0, 0));
        ASSERT_TRUE(agent.set_destination(c.to));
        EXPECT_EQ(agent.path_status(), c.status);
        walk(agent, 20.0f);
        EXPECT_LT(flat_distance(agent.position(), c.end), 0.6f);
    }
}

TEST_F(NavTest, AgentWalksAroundTheCrateToItsDestination) {
    NavAgent agent(mesh(), Vec3(-8, 0, 0));
    agent.stopping_distance = 0.5f;
    ASSERT_TRUE(agent.on_nav_mesh());
    ASSERT_TRUE(agent.set_destination(Vec3(8, 0, 0)));
    EXPECT_FALSE(agent.path_pending());
    EXPECT_EQ(agent.path_status(), NavPathStatus::Complete);
    // More than the straight 16 m, so the value is the length of the route and not the direct
    // distance.
    EXPECT_GT(agent.remaining_distance(), 16.0f);  // known at once

    const float walked = walk(agent, 15.0f);
    // The straight line less the stopping distance is 15.5 m, with another 0.5 m of slack.
    EXPECT_GT(walked, 15.5f - 0.5f);
    EXPECT_LE(agent.remaining_distance(), 0.5f + 1e-3f);
    EXPECT_LE(flat_distance(agent.position(), Vec3(8, 0, 0)), 0.5f + 1e-3f);
    EXPECT_GT(flat_distance(agent.position(), Vec3(8, 0, 0)), 0.4f);  // braked at, not past, the stopping distance
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_TRUE(agent.has_path());
    // Forward is local +z, so its x part after rotation shows how far the agent faces +x.
    EXPECT_GT((agent.rotation() * Vec3(0, 0, 1)).x, 0.3f);  // turned to face the way it went
}

TEST_F(NavTest, UnreachableDestinationStopsAtTheNearestReachablePoint) {
    NavAgent agent(mesh(), Vec3(0, 0, -8));
    ASSERT_TRUE(agent.set_destination(Vec3(16, 0, 0)));
    EXPECT_EQ(agent.path_status(), NavPathStatus::Partial);
    walk(agent, 20.0f);
    EXPECT_NEAR(agent.position().x, 9.5f, 0.4f);
    EXPECT_NEAR(agent.position().z, 0.0f, 0.3f);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    // Measured to the end of the partial path. The requested point is still about 6.5 m away.
    EXPECT_LE(agent.remaining_distance(), 0.01f);
}

TEST_F(NavTest, WarpPlacesOnTheMeshOrRefuses) {
    NavAgent agent(mesh(), Vec3(-8, 0, 0));
    ASSERT_TRUE(agent.set_destination(Vec3(8, 0, 0)));
    // Gets the agent moving first, so that the zero velocity after the warp shows the warp cleared
    // it.
    agent.update(0.5f);
    ASSERT_NE(agent.velocity(), Vec3(0.0f));

    ASSERT_TRUE(agent.warp(Vec3(5, 0.5f, 5)));
    EXPECT_NEAR(flat_distance(agent.position(), Vec3(5, 0, 5)), 0.0f, 1e-3f);
    EXPECT_NEAR(agent.position().y, 0.0f, 0.15f);
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_EQ(agent.remaining_distance(), 0.0f);

    // A refused warp must leave the agent exactly where it was, hence plain equality without a
    // tolerance.
    const Vec3 here = agent.position();
    EXPECT_FALSE(agent.warp(Vec3(100, 0, 100)));
    EXPECT_EQ(agent.position(), here);
    // A destination off the mesh is not refused: the agent heads for the nearest point.
    EXPECT_TRUE(agent.set_destination(Vec3(100, 0, 100)));
    EXPECT_EQ(agent.path_status(), NavPathStatus::Partial);
}

TEST_F(NavTest, StoppedAgentBrakesAndKeepsItsPath) {
    // The line z -5 passes clear of the crate, so the way is straight and no corner affects the
    // speed.
    NavAgent agent(mesh(), Vec3(-8, 0, -5));
    ASSERT_TRUE(agent.set_destination(Vec3(8, 0, -5)));
    for (int i = 0; i < 60; ++i) agent.update(kDt);
    const float speed_before = glm::length(agent.velocity());
    ASSERT_NEAR(speed_before, agent.speed, 1e-3f);
    const Vec3 at_stop = agent.position();
    agent.stop();
    EXPECT_TRUE(agent.is_stopped());
    for (int i = 0; i < 60; ++i) agent.update(kDt);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    // Stopping from speed v at deceleration a takes v * v / (2a): from 4 m/s at 8 m/s² that is 1
    // m. The check adds one step of travel because speed changes only once per update.
    const float braking = speed_before * speed_before / (2 * agent.acceleration);
    EXPECT_LE(glm::distance(at_stop, agent.position()), braking + speed_before * kDt);
    const Vec3 held = agent.position();
    // Another second of updates must not creep the agent forward while it is stopped, even though
    // it still has a path.
    for (int i = 0; i < 60; ++i) agent.update(kDt);
    EXPECT_EQ(agent.position(), held);
    EXPECT_TRUE(agent.has_path());
    EXPECT_GT(agent.remaining_distance(), 10.0f);

    agent.resume();
    walk(agent, 10.0f);
    EXPECT_LE(flat_distance(agent.position(), Vec3(8, 0, -5)), 0.02f);
}

TEST_F(NavTest, AgentFollowsARebuiltMesh) {
    // Its own mesh, since this test rebuilds and clears it. It is declared before the agent that
    // uses it and so outlives it.
    NavMesh local;
    ASSERT_TRUE(scene->build(local));
    NavAgent agent(local, Vec3(-8, 0, 0));
    ASSERT_TRUE(agent.set_destination(Vec3(8, 0, 0)));
    for (int i = 0; i < 60; ++i) agent.update(kDt);
    ASSERT_TRUE(scene->build(local));  // every polygon id the agent held is now stale
    walk(agent, 15.0f);
    EXPECT_LE(flat_distance(agent.position(), Vec3(8, 0, 0)), 0.02f);

    // The agent is updated once after the mesh is emptied, and must then have dropped both its
    // place and its path.
    local.clear();
    agent.update(kDt);
    EXPECT_FALSE(agent.on_nav_mesh());
    EXPECT_FALSE(agent.has_path());
}

TEST(NavTerrainTest, HeightFieldGroundCarriesAgents) {
    // 64 x 64 m rising 4 m along x: a gentle slope.
    HeightField field(65, Vec3(64, 8, 64), Vec3(-32, 1, -32));
    // 65 samples span 64 intervals, one per metre. Heights are fractions of the field's 8 m, so
    // 0.5 at the far edge gives the 4 m rise.
    SampleBlock ramp(65, 65);
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x) ramp.at(x, z) = 0.5f * static_cast<float>(x) / 64.0f;
    field.set_heights(0, 0, ramp);
    Mesh ground_mesh;
    field.build_mesh(ground_mesh);
    NavMesh mesh;
    // The transform brings the field's mesh into world space, where the queries and world_height
    // below work.
    const NavInput input{&ground_mesh, field.local_to_world()};
    const NavBuildResult r = mesh.build(std::span(&input, 1));
    ASSERT_TRUE(r) << r.error;
    EXPECT_GT(r.tiles, 1);

    const auto p = mesh.nearest_point(Vec3(10, 5, 3));
    ASSERT_TRUE(p);
    // At x 10 the sample is 42 of 64, so the ground is 0.5 * 42 / 64 * 8 = 2.625 m above the
    // field's lowest edge.
    EXPECT_NEAR(p->y, field.world_height(10, 3), 0.2f);

    NavAgent agent(mesh, Vec3(-25, 0, 0));
    ASSERT_TRUE(agent.set_destination(Vec3(25, 0, 10)));
    // A plain loop, since walk belongs to the NavTest fixture and checks for a crate that this
    // ground lacks. The 20 seconds must cover about 51 m, an average of at least 2.55 m/s.
    for (int i = 0; i < 60 * 20; ++i) agent.update(kDt);
    EXPECT_LE(flat_distance(agent.position(), Vec3(25, 0, 10)), 0.02f);
    EXPECT_NEAR(agent.position().y, field.world_height(25, 10), 0.2f);
}

}  // namespace
}  // namespace engine
