// What collect_scene puts in the frame: cameras, light, mesh draws, lines and trails,
// particle batches under the quality budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/math.h"
#include "engine/render/scene/collect_scene.h"
#include "engine/render/scene/rendering.h"
#include "engine/testing/world.h"

#include "game_assets.h"

namespace engine {
namespace {

// Holds a world, its render system and one frame. The frame lives as long as the test, so repeated
// collects refill the same object, which the buffer checks depend on. Each test loads its scene,
// collects, then reads the frame.
class CollectScene : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so this has to stay above world. The
    // comma expression runs the registration and then yields true, which gives the bool something
    // to hold.
    bool registered = (register_engine_rendering(), true);  // before the world is built
    testing::World world{game_assets()};
    RenderSystem& rendering = install_rendering(world);
    render::RenderFrame frame;

    void collect(int width = 800, int height = 600) { render::collect_scene(world, frame, width, height); }
    // A mesh draw carries no object name, so each draw is matched back to a renderer by its exact
    // matrix and mesh pointer. Names come out in draw order. Two renderers with the same mesh and
    // the same transform would both be listed for each of their draws, so scenes here need
    // distinct positions, and nothing may move between collect() and this call.
    std::vector<std::string> drawn_objects() const {
        std::vector<std::string> names;
        std::vector<MeshRenderer*> all;
        world.find_components(all, true);
        for (const render::MeshDraw& d : frame.meshes)
            for (const MeshRenderer* r : all)
                if (d.model == r->transform().local_to_world() && d.mesh == r->drawn_mesh())
                    names.push_back(r->object().name());
        return names;
    }
};

TEST_F(CollectScene, MeshDrawsForActiveEnabledRenderersOnTheirLayers) {
    world.load_objects(R"([
        {"name": "cam", "tag": "MainCamera", "components": [{"type": "Camera", "culling_mask": 257}]},
        {"name": "a", "position": [1, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
        {"name": "inactive", "active": false, "position": [2, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "box"}]},
        {"name": "disabled", "position": [3, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "enabled": false}]},
        {"name": "enemy", "layer": "Enemy", "position": [4, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "default", "cast_shadows": false}]},
        {"name": "parent", "active": false, "children": [
            {"name": "child", "position": [5, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "box"}]}]},
        {"name": "no_mesh", "components": [{"type": "MeshRenderer"}]}
    ])");
    collect();
    // The enemy is listed although the camera's mask leaves its layer out: collecting keeps the
    // layer on the draw and does not filter by mask.
    EXPECT_EQ(drawn_objects(), (std::vector<std::string>{"a", "enemy"}));
    // Fatal on a mismatch, since the lines below index into the list.
    ASSERT_EQ(frame.meshes.size(), 2u);
    RenderAssets& assets = render_assets(world);
    EXPECT_EQ(frame.meshes[0].mesh, assets.mesh("box").get());
    EXPECT_EQ(frame.meshes[0].layer, 0u);
    EXPECT_EQ(frame.meshes[0].material, nullptr);  // the renderer's white Lit
    EXPECT_TRUE(frame.meshes[0].cast_shadows);
    // Column 3 of a glm matrix is the translation, here the object's position.
    EXPECT_EQ(frame.meshes[0].model[3], Vec4(1, 0, 5, 1));
    EXPECT_EQ(frame.meshes[1].layer, 24u);  // "Enemy" in build.json
    EXPECT_EQ(frame.meshes[1].material, assets.material("default").get());
    EXPECT_FALSE(frame.meshes[1].cast_shadows);
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].culling_mask, 257u);  // layers 0 and 8: the renderer hides 24

    // Switching things on and off shows on the next collect.
    world.object("a").set_active(false);
    world.object("disabled").get_component<MeshRenderer>()->set_enabled(true);
    // The parent is a root object, so walking roots() reaches it even while it is inactive.
    SceneObject* parent = nullptr;
    for (SceneObject* r : world.roots())
        if (r->name() == "parent") parent = r;
    ASSERT_NE(parent, nullptr);
    // The child was never switched off itself; it was hidden only through its parent, so
    // activating the parent is enough to draw it.
    parent->set_active(true);
    collect();
    // The order is that of loading, not of switching on: "disabled" comes before "enemy" because
    // it stands earlier in the scene.
    EXPECT_EQ(drawn_objects(), (std::vector<std::string>{"disabled", "enemy", "child"}));
    // A warmed frame is refilled in the buffers it has.
    const auto* meshes_before = frame.meshes.data();
    const auto* cameras_before = frame.cameras.data();
    collect();
    EXPECT_EQ(frame.meshes.size(), 3u);
    // The same data pointer after a refill of equal size shows that the vector was not
    // reallocated.
    EXPECT_EQ(frame.meshes.data(), meshes_before);
    EXPECT_EQ(frame.cameras.data(), cameras_before);
}

TEST_F(CollectScene, CamerasInDepthOrderWithLightAndSettings) {
    world.load_objects(R"([
        {"name": "overlay", "components": [{"type": "Camera", "depth": 2, "clear_flags": "depth_only",
                                              "rect": [0.5, 0, 0.5, 0.5]}]},
        {"name": "main", "components": [{"type": "Camera", "depth": -1, "clear_flags": "solid_color",
                                           "background_color": [0.1, 0.2, 0.3, 1]}]},
        {"name": "off", "components": [{"type": "Camera", "depth": 0, "enabled": false}]},
        {"name": "radar", "components": [{"type": "Camera", "depth": 0, "target_texture": 7,
                                            "target_width": 128, "target_height": 64, "culling_mask": 4194304,
                                            "post_effect": "night_vision"}]},
        {"name": "sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.5,
                                                                 "color": [1, 0.5, 0.25]}]},
        {"name": "moon", "components": [{"type": "Light"}]},
        {"name": "settings", "components": [{"type": "RenderSettings", "ambient_light": [0.2, 0.2, 0.2],
            "fog": true, "fog_mode": "exponential", "fog_density": 0.05, "fog_color": "#808080",
            "sky_top_color": [0, 0, 1], "sky_horizon_color": [1, 1, 1]}]}
    ])");
    collect(800, 600);
    // The scene lists the cameras as overlay, main, off, radar. Sorted by depth they become main
    // (-1), radar (0) and overlay (2), and the disabled one is dropped.
    ASSERT_EQ(frame.cameras.size(), 3u);
    EXPECT_EQ(frame.cameras[0].clear, render::CameraView::Clear::Color);
    EXPECT_EQ(frame.cameras[0].clear_color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(frame.cameras[1].target.id, 7u);
    EXPECT_EQ(frame.cameras[1].target.width, 128);
    // 4194304 is 2 to the power 22, so the mask holds layer 22 alone.
    EXPECT_EQ(frame.cameras[1].culling_mask, 1u << 22);
    ASSERT_NE(frame.cameras[1].post_effect, nullptr);
    EXPECT_EQ(frame.cameras[1].post_effect->shader, render::Shader::NightVision);
    EXPECT_EQ(frame.cameras[2].clear, render::CameraView::Clear::DepthOnly);
    EXPECT_EQ(frame.cameras[2].viewport, Vec4(0.5f, 0, 0.5f, 0.5f));
    for (int i = 0; i < 3; ++i) {
        // The view's depth is its place in the sorted list, not the component's value: -1, 0 and 2
        // become 0, 1 and 2.
        EXPECT_EQ(frame.cameras[static_cast<size_t>(i)].depth, i);
        EXPECT_EQ(frame.cameras[static_cast<size_t>(i)].sky_top, (Color{0, 0, 1, 1}));
    }
    // Aspect from the viewport: the main camera 800x600, the target 128x64.
    EXPECT_NEAR(frame.cameras[0].projection[1][1] / frame.cameras[0].projection[0][0], 800.0f / 600.0f, 1e-4f);
    // A perspective matrix has f / aspect in [0][0] and f in [1][1], so their quotient gives the
    // aspect without knowing the field of view: 128 / 64 = 2.
    EXPECT_NEAR(frame.cameras[1].projection[1][1] / frame.cameras[1].projection[0][0], 2.0f, 1e-4f);
    // Half the width and half the height of 800x600 is 400x300, which keeps the ratio of 4 to 3.
    EXPECT_NEAR(frame.cameras[2].projection[1][1] / frame.cameras[2].projection[0][0], 800.0f / 600.0f, 1e-4f);

    // Turning 90 degrees about x takes forward from +z to -y. The moon is not rotated, so this
    // also shows that the sun, loaded first, is the light in use.
    EXPECT_NEAR(glm::distance(frame.light.sun_direction, Vec3(0, -1, 0)), 0.0f, 1e-5f);  // pitched down
    EXPECT_FLOAT_EQ(frame.light.sun_intensity, 0.5f);
    // The scene gives three components; the alpha is filled in as 1.
    EXPECT_EQ(frame.light.sun_color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(frame.light.ambient, (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(frame.light.fog);
    EXPECT_EQ(frame.light.fog_mode, render::FogMode::Exponential);
    EXPECT_FLOAT_EQ(frame.light.fog_density, 0.05f);

    // Without a light, no sun; without settings, the renderer's defaults.
    world.object("sun").set_active(false);
    // Both lights have to be off, since the check below is for a scene with no active light at
    // all.
    world.object("moon").set_active(false);
    world.object("settings").set_active(false);
    collect();
    EXPECT_FLOAT_EQ(frame.light.sun_intensity, 0.0f);
    EXPECT_FALSE(frame.light.fog);
    // Compared with a default-constructed Light rather than with numbers, so the test still holds
    // if the defaults are changed.
    EXPECT_EQ(frame.light.ambient, render::Light{}.ambient);
    EXPECT_EQ(frame.cameras[0].sky_top, render::CameraView{}.sky_top);
    EXPECT_EQ(quality_settings(world).level(), frame.quality);
    EXPECT_EQ(frame.cameras[0].depth, 0);
    // collect_scene told the cameras the screen's size.
    EXPECT_EQ(world.object("main").get_component<Camera>()->screen_width(), 800);
}

TEST_F(CollectScene, LinesInWorldOrLocalSpaceAndTrailsFromTheirHead) {
    world.load_objects(R"([
        {"name": "world_line", "position": [10, 0, 0], "layer": 4, "components": [{"type": "LineRenderer",
            "positions": [[0, 0, 0], [1, 0, 0], [1, 1, 0]], "start_width": 0.2, "end_width": 0.05,
            "start_color": [1, 0, 0], "end_color": [0, 1, 0], "material": "line"}]},
        {"name": "local_line", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "LineRenderer", "use_world_space": false, "positions": [[0, 0, 0], [1, 0, 0]]}]},
        {"name": "short_line", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0]]}]}
    ])");
    collect();
    // Three renderers but two draws: a line with a single point has no segment and is left out.
    ASSERT_EQ(frame.lines.size(), 2u);
    const render::LineDraw& w = frame.lines[0];
    EXPECT_EQ(w.point_count, 3u);
    EXPECT_EQ(w.layer, 4u);
    EXPECT_FLOAT_EQ(w.start_width, 0.2f);
    EXPECT_EQ(w.end_color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(w.material, render_assets(world).material("line").get());
    // first_point is an offset into the pool that all lines share, so a line's own index must be
    // added to it. The object sits at x = 10, yet the point stays at (1, 1, 0).
    EXPECT_EQ(frame.line_points[w.first_point + 2], Vec3(1, 1, 0));  // as given: world space
    const render::LineDraw& l = frame.lines[1];
    ASSERT_EQ(l.point_count, 2u);
    EXPECT_NEAR(glm::distance(frame.line_points[l.first_point], Vec3(10, 0, 0)), 0.0f, 1e-5f);
    // Local +x, turned 90 degrees about y, is world -z; scaled by 2.
    EXPECT_NEAR(glm::distance(frame.line_points[l.first_point + 1], Vec3(10, 0, -2)), 0.0f, 1e-5f);

    LineRenderer& line = *world.object("short_line").get_component<LineRenderer>();
    EXPECT_EQ(line.position_count(), 1);
    EXPECT_FALSE(line.set_position(1, Vec3(5, 0, 0)));  // out of range: nothing changes
    // Valid indices run from 0 to the count minus 1, so growing the line to two points is what
    // makes index 1 writable.
    line.set_position_count(2);
    EXPECT_TRUE(line.set_position(1, Vec3(5, 0, 0)));
    EXPECT_FALSE(line.set_position(-1, Vec3(0.0f)));
    collect();
    // With its second point the short line is now drawn, third because it was loaded third.
    ASSERT_EQ(frame.lines.size(), 3u);
    EXPECT_EQ(frame.line_points[frame.lines[2].first_point + 1], Vec3(5, 0, 0));

    // A trail's ribbon runs from the object (start width) back over its points.
    SceneObject& mover = *world.load_objects(R"({"name": "mover", "components": [{"type": "TrailRenderer",
        "time": 10, "min_vertex_distance": 0.5, "start_width": 1, "end_width": 0}]})")[0];
    // Each step moves the object by 1, more than the minimum distance of 0.5, so every pass leaves
    // a point: x = 0, 1, 2 and 3.
    for (int i = 0; i < 4; ++i) {
        mover.transform().set_position(Vec3(static_cast<float>(i), 0, 0));
        world.step();
    }
    // Only 0.2 from the last point and with no step afterwards, so no point is added. The head
    // must therefore come from the object's position at collect time.
    mover.transform().set_position(Vec3(3.2f, 0, 0));  // moved, but not yet a new point
    collect();
    ASSERT_EQ(frame.lines.size(), 4u);
    const render::LineDraw& t = frame.lines[3];
    ASSERT_EQ(t.point_count, 5u);  // the head and four points
    EXPECT_FLOAT_EQ(t.start_width, 1.0f);
    EXPECT_EQ(frame.line_points[t.first_point], Vec3(3.2f, 0, 0));
    // Points follow the head from newest to oldest, so index 1 is x = 3 and index 4 is x = 0.
    EXPECT_EQ(frame.line_points[t.first_point + 1], Vec3(3, 0, 0));
    EXPECT_EQ(frame.line_points[t.first_point + 4], Vec3(0, 0, 0));
}

TEST_F(CollectScene, ParticlesAreThinnedEvenlyToTheQualityBudget) {
    world.load_objects(R"([
        {"name": "small", "components": [{"type": "ParticleSystem", "rate_over_time": 0, "start_lifetime": 100,
            "bursts": [{"time": 0, "count": 100}], "material": "particle_additive"}]},
        {"name": "big", "layer": 1, "components": [{"type": "ParticleSystem", "rate_over_time": 0,
            "start_lifetime": 100, "max_particles": 5000, "bursts": [{"time": 0, "count": 300}]}]},
        {"name": "empty", "components": [{"type": "ParticleSystem", "rate_over_time": 0}]}
    ])");
    // The bursts are emitted during this step. No further step follows, so the systems stay at 100
    // and 300 particles for every case below.
    world.step();
    struct Case {
        int level;
        uint32_t small, big;
    };
    // Each system keeps the same share, budget / total. At level 2 that is 256 / 400, giving 100 *
    // 0.64 = 64 and 300 * 0.64 = 192; at level 0 it is 64 / 400, giving 16 and 48.
    const Case cases[] = {
        {5, 100, 300},  // budget 2048: all of them
        {2, 64, 192},   // 256 of 400
        {0, 16, 48},    // 64 of 400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        quality_settings(world).set_level(c.level);
        collect();
        EXPECT_EQ(frame.quality, c.level);
        // The system that emitted nothing gets no batch.
        ASSERT_EQ(frame.particle_batches.size(), 2u);
        EXPECT_EQ(frame.particle_batches[0].count, c.small);
        EXPECT_EQ(frame.particle_batches[1].count, c.big);
        // Batches lie back to back in the particle pool, so the second starts where the first
        // ends.
        EXPECT_EQ(frame.particle_batches[1].first, c.small);
        EXPECT_EQ(frame.particle_batches[1].layer, 1u);
        EXPECT_EQ(frame.particle_batches[0].material, render_assets(world).material("particle_additive").get());
        // The limit covers all systems together, not each one by itself.
        EXPECT_LE(frame.particles.size(), render::quality_settings(c.level).particle_budget);
    }
}

TEST(QualityLevels, ClampedNamedAndBudgeted) {
    QualitySettings q;
    EXPECT_EQ(q.level(), 5);
    struct Case {
        int set, level;
        std::string_view name;
        uint32_t budget;
    };
    // Levels outside 0 to 5 are pulled to the nearest end, so 9 acts as 5 and -2 as 0, and the
    // name and budget follow the clamped level.
    const Case cases[] = {{0, 0, "Very Low", 64}, {3, 3, "High", 512}, {9, 5, "Ultra", 2048}, {-2, 0, "Very Low", 64}};
    for (const Case& c : cases) {
        q.set_level(c.set);
        EXPECT_EQ(q.level(), c.level);
        EXPECT_EQ(q.name(), c.name);
        EXPECT_EQ(q.particle_budget(), c.budget);
    }
    // One name for each level from 0 to 5.
    EXPECT_EQ(QualitySettings::names().size(), 6u);
}

}  // namespace
}  // namespace engine
