// Craters: the pits shells dig, the points bullets and missiles lower, and what the
// collider and the drawn ground make of them.
#include "damage/lifetime_helpers.h"
#include "engine/render/scene/render_assets.h"
#include "engine/terrain/terrain_surface.h"
#include "engine/physics/components/collider.h"
#include "engine/input/input.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include <tuple>
#include "terrain/TerrainDeformer.h"
#include "terrain/TerrainModifier.h"
#include "terrain/terrain_edits.h"
#include "terrain_fixture.h"

namespace terrain::test {
namespace {

class Craters : public TerrainTest {
protected:
    float h(engine::Terrain& t, int x, int z) { return t.terrain_data().height_at(x, z); }
    // Samples lowered below `level`.
    int lowered(engine::Terrain& t, float level) {
        int n = 0;
        for (float v : t.terrain_data().heights()) n += v < level - 1e-7f;
        return n;
    }
    TerrainDeformer& shell() {
        engine::SceneObject& o = world.create("shell");
        return world.add<TerrainDeformer>(o);
    }
};

// 1000 units wide at 513 samples: a hole radius of 5 is 2.565 samples, which rounds to 3.
TEST_F(Craters, ShellDigsARoundPitOfThreeSamples) {
    engine::Terrain& t = flat_terrain({0, 0, 0}, {1000, 100, 1000}, 513, 0.5f);
    // The contact point sits exactly on sample (100, 200): 100 / 513 x 1000 units in.
    const engine::Vec3 at(100.0f / 513 * 1000, 50, 200.0f / 513 * 1000);
    shell().on_contact_enter(contact_at(nullptr, at));
    EXPECT_NEAR(h(t, 100, 200), 0.5f - 0.01f, 1e-6f);                  // deepest at the centre
    EXPECT_NEAR(h(t, 101, 200), 0.5f - (1 - 1.0f / 3) * 0.01f, 1e-6f);  // one sample out
    EXPECT_NEAR(h(t, 102, 202), 0.5f - (1 - std::hypot(2.0f, 2.0f) / 3) * 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(h(t, 103, 200), 0.5f);  // the rim
    EXPECT_FLOAT_EQ(h(t, 97, 200), 0.5f);
    EXPECT_EQ(lowered(t, 0.5f), 25);  // whole-number offsets closer than 3 to the centre
}

TEST_F(Craters, PitCentresAndRadiiRoundHalvesToTheEvenSample) {
    // 100 units at 100 samples: one unit is one sample. A hole radius of 1 lowers only the centre.
    engine::Terrain& t = flat_terrain({0, 0, 0}, {100, 10, 100}, 100, 0.5f);
    TerrainDeformer& d = shell();
    d.holeRadius = 1;
    struct Row {
        float x;  // contact point, in samples
        int centre;
    } rows[] = {{2.5f, 2}, {3.5f, 4}, {3.4f, 3}, {3.6f, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        t.terrain_data().set_heights(0, 0, engine::SampleBlock(100, 100, 1, 0.5f));
        d.on_contact_enter(contact_at(nullptr, {r.x, 0, 50}));
        EXPECT_EQ(lowered(t, 0.5f), 1);
        EXPECT_NEAR(h(t, r.centre, 50), 0.49f, 1e-6f);
    }
    // A radius of 0.5 samples rounds to 0: no pit.
    t.terrain_data().set_heights(0, 0, engine::SampleBlock(100, 100, 1, 0.5f));
    d.holeRadius = 0.5f;
    d.on_contact_enter(contact_at(nullptr, {50, 0, 50}));
    EXPECT_EQ(lowered(t, 0.5f), 0);
}

TEST_F(Craters, PitsAtTheEdgeKeepTheirInRangePartAndHeightsStayAboveZero) {
    engine::Terrain& t = flat_terrain({0, 0, 0}, {100, 10, 100}, 100, 0.001f);
    TerrainDeformer& d = shell();
    d.holeRadius = 3;
    d.depth = 0.5f;
    d.on_contact_enter(contact_at(nullptr, {0, 0, 0}));  // the corner
    EXPECT_FLOAT_EQ(h(t, 0, 0), 0.0f);                  // clamped, not negative
    EXPECT_EQ(lowered(t, 0.001f), 9);                   // the quarter disc with offsets 0..2
    d.on_contact_enter(contact_at(nullptr, {99.4f, 0, 99.4f}));  // the far corner
    EXPECT_FLOAT_EQ(h(t, 99, 99), 0.0f);
    d.on_contact_enter(contact_at(nullptr, {-500, 0, 40}));  // far off the grid: nothing
    EXPECT_FLOAT_EQ(h(t, 0, 40), 0.001f);
}

TEST_F(Craters, AShellLandingThroughPhysicsDigsWhereItHits) {
    engine::Terrain& t = flat_terrain({-50, 0, -50}, {100, 10, 100}, 101, 0.2f);
    world.add<engine::TerrainCollider>(t.object());
    engine::SceneObject& s = world.create("shell");
    s.transform().set_position({10, 6, 20});
    world.add<engine::Rigidbody>(s);
    world.add<engine::SphereCollider>(s).radius = 0.25f;
    world.add<TerrainDeformer>(s).holeRadius = 2;
    world.step_seconds(2);
    // Contact near (10, 2, 20): 60.6 and 70.7 samples in, which round to 61 and 71.
    EXPECT_LT(h(t, 61, 71), 0.2f - 0.009f);
    EXPECT_FLOAT_EQ(h(t, 40, 40), 0.2f);
}

// Bullets and missiles lower the one sample under them, on a terrain away from the origin.
TEST_F(Craters, DestroyTerrainLowersTheSampleUnderTheHitByATenth) {
    engine::Terrain& t = flat_terrain({-200, 0, -100}, {400, 60, 400}, 101, 0.5f);
    world.add<TerrainModifier>(t.object());
    auto& hits = world.add<damage::DestroyTerrain>(t.object());
    struct Row {
        const char* tag;
        engine::Vec3 at;
        int x, z;        // the sample it lowers; -1: none
        float height;
    } rows[] = {
        {"Bullet", {-200, 3, -100}, 0, 0, 0.4f},        // the corner
        {"Missile", {0, 3, 100}, 50, 50, 0.4f},         // 200 / 400 x 101 = 50.5
        {"Bullet", {199.9f, 3, 299.9f}, 100, 100, 0.4f},  // the far edge
        {"Bullet", {-201, 3, 0}, -1, -1, 0},             // off the grid: nothing
        {"bullet", {0, 3, 100}, -1, -1, 0},              // another tag: nothing
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        t.terrain_data().set_heights(0, 0, engine::SampleBlock(101, 101, 1, 0.5f));
        engine::SceneObject& round = world.create("round");
        round.set_tag(r.tag);
        round.transform().set_position(r.at);
        hits.contact(round);
        if (r.x < 0) {
            EXPECT_EQ(lowered(t, 0.5f), 0);
        } else {
            EXPECT_EQ(lowered(t, 0.5f), 1);
            EXPECT_NEAR(h(t, r.x, r.z), r.height, 1e-6f);
        }
        world.remove(round);
    }
    // Hits add up and stop at the bottom.
    t.terrain_data().set_heights(0, 0, engine::SampleBlock(101, 101, 1, 0.15f));
    engine::SceneObject& round = world.create("round");
    round.set_tag("Missile");
    round.transform().set_position({-200, 3, -100});
    for (int i = 0; i < 3; ++i) hits.contact(round);
    EXPECT_FLOAT_EQ(h(t, 0, 0), 0.0f);
}

TEST_F(Craters, TheColliderAndTheDrawnGroundFollowAnEdit) {
    engine::Terrain& t = flat_terrain({0, 0, 0}, {100, 10, 100}, 101, 0.5f);
    world.add<engine::TerrainCollider>(t.object());
    world.add<TerrainModifier>(t.object());
    world.step(2);  // a physics step builds the collider
    auto ground_at = [&](float x, float z) {
        const auto hit = engine::physics(world).raycast({x, 20, z}, {0, -1, 0});
        return hit ? hit->point.y : -1.0f;
    };
    EXPECT_NEAR(ground_at(30, 30), 5.0f, 0.05f);
    TerrainDeformer& d = shell();
    d.holeRadius = 4;
    d.depth = 0.2f;
    d.dig({30, 0, 30});
    world.step(2);
    EXPECT_NEAR(ground_at(30, 30), 3.0f, 0.05f);  // 0.2 of 10 units lower at the centre
    EXPECT_NEAR(ground_at(60, 60), 5.0f, 0.05f);
    // A long flat ray inside the pit meets its wall where the ground is back at 4 units,
    // about 2 samples out (a long ray goes through the terrain's coarse height ranges).
    const auto wall = engine::physics(world).raycast({30, 4, 30}, {1, 0, 0}, 100);
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->point.x, 32.0f, 0.3f);
    const engine::Mesh& drawn = t.mesh();
    EXPECT_NEAR(drawn.vertices[30 * 101 + 30].y, 3.0f, 1e-4f);
    EXPECT_NEAR(drawn.vertices[60 * 101 + 60].y, 5.0f, 1e-4f);
}

TEST_F(Craters, TestModeClicksDigByHand) {
    engine::Terrain& t = flat_terrain({0, 0, 0}, {100, 10, 100}, 101, 0.5f);
    t.terrain_data().set_alphamap_layout(100, 2);
    engine::SampleBlock scorched(100, 100, 2);
    for (int z = 0; z < 100; ++z)
        for (int x = 0; x < 100; ++x) scorched.at(x, z, 1) = 1;
    t.terrain_data().set_alphamaps(0, 0, scorched);
    world.add<engine::TerrainCollider>(t.object());
    engine::SceneObject& eye = world.create("eye");
    eye.transform().set_position({50, 30, 50});
    eye.transform().set_euler_angles({90, 0, 0});  // straight down at the centre
    auto& cam = world.add<engine::Camera>(eye);
    auto& m = world.add<TerrainModifier>(t.object());
    m.TestWithMouse = true;
    m.cam = &cam;
    auto& input = *world.service<engine::Input>();
    input.set_screen_size(200, 200);
    input.move_mouse({100, 100});
    world.step();
    input.press_mouse(0);
    world.step();
    input.release_mouse(0);
    world.step();
    EXPECT_EQ(lowered(t, 0.5f), 1);
    EXPECT_NEAR(h(t, 50, 50), 0.499f, 1e-6f);
    input.press_mouse(1);
    world.step();
    input.release_mouse(1);
    world.step();
    // A basin of 11 x 11 samples at the centre's height less 0.01, and a crater in layer 0.
    EXPECT_NEAR(h(t, 50, 50), 0.489f, 1e-6f);
    EXPECT_EQ(lowered(t, 0.5f), 121);
    for (auto [x, z, layer0] : {std::tuple{50, 50, 1.0f}, {56, 56, 1.0f}, {50, 61, 0.0f}, {20, 20, 0.0f}}) {
        SCOPED_TRACE(x * 1000 + z);
        EXPECT_FLOAT_EQ(t.terrain_data().get_alphamaps(x, z, 1, 1).at(0, 0, 0), layer0);  // 20 m across
    }
}

TEST_F(Craters, BasinRingsAndCraterPaintFollowTheirRules) {
    engine::HeightField f(41, {40, 10, 40});
    f.set_heights(0, 0, engine::SampleBlock(41, 41, 1, 0.5f));
    // Two smoothing rings over 10 x 10: 13 samples a side, the outer ring at a third of the
    // centre's new height, the inside at the full new height.
    lower_area(f, {20, 20}, 10, 10, 2, -0.01f);
    const float g = 0.49f;
    EXPECT_NEAR(f.height_at(14, 20), g / 3, 1e-6f);  // ring 1: the block's first column
    EXPECT_NEAR(f.height_at(15, 20), g, 1e-6f);       // rings 2 and 3 from the second
    EXPECT_NEAR(f.height_at(20, 20), g, 1e-6f);
    EXPECT_NEAR(f.height_at(26, 20), g / 3, 1e-6f);  // the last column: ring 1 only
    EXPECT_FLOAT_EQ(f.height_at(13, 20), 0.5f);
    EXPECT_FLOAT_EQ(f.height_at(27, 20), 0.5f);

    f.set_alphamap_layout(40, 2);
    paint_crater(f, {20, 0, 20}, 6, 5);  // no layer 5: nothing
    EXPECT_FLOAT_EQ(f.get_alphamaps(20, 20, 1, 1).at(0, 0, 0), 1.0f);
    paint_crater(f, {20, 0, 20}, 6, 1);
    EXPECT_FLOAT_EQ(f.get_alphamaps(20, 20, 1, 1).at(0, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(f.get_alphamaps(20, 20, 1, 1).at(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(f.get_alphamaps(22, 22, 1, 1).at(0, 0, 1), 1.0f);   // 2.8 m from the centre
    EXPECT_FLOAT_EQ(f.get_alphamaps(23, 20, 1, 1).at(0, 0, 1), 0.0f);   // 3 m: the rim
    paint_crater(f, {0, 0, 0}, 6, 1);  // at the corner: the in-range quarter
    EXPECT_FLOAT_EQ(f.get_alphamaps(0, 0, 1, 1).at(0, 0, 1), 1.0f);
}

}  // namespace
}  // namespace terrain::test

namespace terrain::test {
namespace {

// In a built stage, a round that lands on the ground leaves its crater there.
TEST_F(Craters, ARoundLandingInStageOneLowersItsGround) {
    world.load_scene_now("stage1");
    world.step();
    engine::SceneObject& ground = world.object("Terrain");
    auto& t = *ground.get_component<engine::Terrain>();
    const engine::HeightField& f = t.terrain_data();
    ASSERT_GE(5.0f / f.size().x * static_cast<float>(f.resolution()), 2.5f);  // a shell's pit spans 3 samples
    const engine::Vec3 at(0, 0, 280);  // up the hills beyond the basin
    const auto idx = sample_under(f, at, f.resolution(), f.resolution());
    ASSERT_TRUE(idx);
    const float before = f.height_at(idx->x, idx->z);
    ASSERT_GT(before, 0.1f);
    engine::SceneObject& round = world.create("round");
    round.set_tag("Missile");
    round.transform().set_position({at.x, f.world_height(at.x, at.z) + 3, at.z});
    world.add<engine::Rigidbody>(round);
    world.add<engine::SphereCollider>(round).radius = 0.3f;
    world.step_seconds(1.5f);
    EXPECT_NEAR(f.height_at(idx->x, idx->z), before - 0.1f, 1e-5f);
}

// The kit's exploding enemy rounds (shells, rockets, missiles, bombs), fired into a stage's
// hillside, each dig a pit where they land: a shell's spans the samples round its centre, a
// bomb's reaches farther out.
TEST_F(Craters, TheKitsShellsRocketsAndBombsDigPitsInAStagesGround) {
    world.load_scene_now("stage2");
    world.step();
    const engine::HeightField& f = world.object("Terrain").get_component<engine::Terrain>()->terrain_data();
    const float units_per_sample = f.size().x / static_cast<float>(f.resolution());
    struct Row {
        const char* round;
        float reach;  // units from the centre still lowered
    } rows[] = {{"projectiles/TankShell", 2 * units_per_sample}, {"projectiles/LauncherRocket", 2 * units_per_sample},
                {"projectiles/HeliRocket", 2 * units_per_sample}, {"projectiles/JetRocket", 2 * units_per_sample},
                {"projectiles/JetMissile", 2 * units_per_sample},
                {"projectiles/Bomb", 4 * units_per_sample}};
    float z = 60;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.round);
        z += 30;  // each on its own patch of the western slope
        const engine::Vec3 at(-110, 0, z);
        const auto centre = sample_under(f, at, f.resolution(), f.resolution());
        ASSERT_TRUE(centre);
        const auto beside = sample_under(f, at + engine::Vec3(r.reach, 0, 0), f.resolution(), f.resolution());
        ASSERT_TRUE(beside);
        const float before = f.height_at(centre->x, centre->z), before_beside = f.height_at(beside->x, beside->z);
        const engine::Ref<engine::SceneObject> tpl = world.load_template(r.round);
        ASSERT_TRUE(tpl);
        const engine::Ref<engine::SceneObject> shot = world.instantiate(
            tpl, {at.x, f.world_height(at.x, at.z) + 4, at.z}, engine::Quat(1, 0, 0, 0));
        ASSERT_TRUE(shot);
        shot->get_component<engine::Rigidbody>()->set_velocity({0, -40, 0});
        world.step_seconds(1);
        EXPECT_FALSE(shot);  // burst where it landed
        EXPECT_LT(f.height_at(centre->x, centre->z), before - 0.004f);
        EXPECT_LT(f.height_at(beside->x, beside->z), before_beside - 0.0005f);
    }
}

}  // namespace
}  // namespace terrain::test

namespace terrain::test {
namespace {

// A terrain listed coarse and cut finer: the same ground everywhere, with samples enough for
// a shell's pit; stage 16 is built so.
TEST_F(Craters, ARefinedTerrainIsTheSameGroundCutFiner) {
    engine::SceneObject& o = world.create("Refined");
    auto& fine = world.add<engine::Terrain>(o);
    fine.size = {720, 50, 720};
    fine.resolution = 3;
    fine.heights = {0.0f, 0.2f, 0.4f, 0.1f, 0.5f, 0.3f, 0.9f, 0.6f, 0.0f};
    fine.refine = 4;
    const engine::HeightField& f = fine.terrain_data();
    ASSERT_EQ(f.resolution(), 9);
    struct Row {
        int x, z;
        float height;
    } rows[] = {
        {0, 0, 0.0f}, {4, 0, 0.2f}, {8, 8, 0.0f}, {4, 4, 0.5f},  // listed samples stay
        {2, 0, 0.1f},                                             // halfway along an edge
        {2, 2, (0.0f + 0.2f + 0.1f + 0.5f) / 4},                  // the middle of a cell
        {5, 7, 0.5f + (0.3f - 0.5f) * 0.25f + ((0.6f + (0.0f - 0.6f) * 0.25f) - (0.5f + (0.3f - 0.5f) * 0.25f)) * 0.75f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.z);
        EXPECT_NEAR(f.height_at(r.x, r.z), r.height, 1e-6f);
    }
    // A hole of 5 units on 720 units of stage 16's kind: 91 listed samples cut by 4 give 361,
    // so its radius is 2.5 samples, which rounds to 3 (listed as they are, it would be 1: the
    // pit's centre alone).
    auto& stage_like = flat_terrain({0, 0, 0}, {720, 50, 720}, 91, 0.5f);
    stage_like.refine = 4;
    ASSERT_EQ(stage_like.terrain_data().resolution(), 361);
    shell().on_contact_enter(contact_at(nullptr, {360, 25, 360}));
    EXPECT_EQ(lowered(stage_like, 0.5f), 25);  // whole-number offsets closer than 3: the 5 x 5 square
}

// A refine out of range is reported and the listed grid used as it is.
TEST_F(Craters, ABadRefineUsesTheListedGrid) {
    for (int bad : {0, -2, 17}) {
        SCOPED_TRACE(bad);
        engine::SceneObject& o = world.create("Bad");
        auto& t = world.add<engine::Terrain>(o);
        t.resolution = 5;
        t.heights.assign(25, 0.25f);
        t.refine = bad;
        EXPECT_EQ(t.terrain_data().resolution(), 5);
        EXPECT_FLOAT_EQ(t.terrain_data().height_at(2, 2), 0.25f);
    }
}

}  // namespace
}  // namespace terrain::test

namespace terrain::test {
namespace {

// The drawn ground after a run of pits and point lowerings (some across chunk seams and at
// the edges) is the ground a fresh drawing of the edited terrain makes, vertex for vertex,
// and its bounds still hold every vertex.
TEST_F(Craters, TheDrawnGroundAfterEditsIsAFreshDrawingOfThem) {
    engine::Terrain& t = flat_terrain({0, 0, 0}, {100, 10, 100}, 101, 0.5f);
    auto& modifier = world.add<TerrainModifier>(t.object());
    world.step();
    auto make = [this] { return engine::render_assets(world).create_mesh(); };
    const engine::TerrainSurface& drawn = t.surface(make);
    TerrainDeformer& d = shell();
    d.holeRadius = 3;
    d.depth = 0.2f;
    for (const engine::Vec3 at : {engine::Vec3(32, 0, 32), engine::Vec3(50, 0, 10), engine::Vec3(99, 0, 99),
                                  engine::Vec3(0.5f, 0, 64)}) {
        d.dig(at);
        modifier.lower_point(at + engine::Vec3(2, 0, 1), -0.1f);
        t.surface(make);
    }
    engine::TerrainSurface fresh(make);
    fresh.update(t.terrain_data(), {});
    ASSERT_EQ(drawn.chunks().size(), fresh.chunks().size());
    for (size_t c = 0; c < fresh.chunks().size(); ++c) {
        SCOPED_TRACE(c);
        const engine::Mesh& a = *drawn.chunks()[c];
        const engine::Mesh& b = *fresh.chunks()[c];
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        int differing = 0, outside = 0;
        for (size_t i = 0; i < a.vertices.size(); ++i) {
            differing += a.vertices[i] != b.vertices[i] || glm::length(a.normals[i] - b.normals[i]) > 1e-6f;
            outside += !(a.vertices[i].y >= a.bounds.min().y - 1e-5f && a.vertices[i].y <= a.bounds.max().y + 1e-5f);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
}  // namespace terrain::test
