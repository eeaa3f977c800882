// The drawn terrain and sea, offscreen: relief shows in light and shade, edits and painted
// layers show on the next frame, and the quality levels with sun shadows darken the ground
// behind a caster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/physics/components/physics_3d_system.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/scene/collect_scene.h"
#include "engine/render/scene/rendering.h"
#include "engine/render/screenshot.h"
#include "engine/terrain/terrain_component.h"
#include "engine/testing/world.h"

#include "game_assets.h"

namespace engine {
namespace {

constexpr int kWidth = 160, kHeight = 120;

float brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }

class TerrainRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = render::OffscreenContext::create(kWidth, kHeight, error);
        if (!context) GTEST_SKIP() << "no offscreen OpenGL: " << error;
        context->make_current();
        renderer = std::make_unique<render::GlRenderer>();
        render_assets(world).on_mesh_released([this](const Mesh* m) { renderer->forget_mesh(m); });
    }
    void TearDown() override {
        if (renderer) render_assets(world).on_mesh_released(nullptr);
    }

    // A 64 x 64 m terrain seen from above at an angle, the sun low from +x.
    void load(const std::string& terrain_fields, const std::string& extra = "") {
        world.load_objects(R"([
            {"name": "Main Camera", "tag": "MainCamera", "position": [32, 60, -20], "rotation": [50, 0, 0],
             "components": [{"type": "Camera", "clear_flags": "solid_color", "background_color": [0, 0, 1, 1]}]},
            {"name": "Sun", "rotation": [30, -90, 0],
             "components": [{"type": "Light", "color": [1, 1, 1], "intensity": 1}]},
            {"name": "settings", "components": [{"type": "RenderSettings", "ambient_light": [0.25, 0.25, 0.25]}]},
            {"name": "Terrain", "components": [{"type": "Terrain", "size": [64, 12, 64], "resolution": 65)" +
                           terrain_fields + "}]}" + extra + "]");
        world.step();
    }
    render::Image draw(int quality = 3) {
        quality_settings(world).set_level(quality);
        render::collect_scene(world, frame, kWidth, kHeight);
        renderer->render(frame, kWidth, kHeight, context->framebuffer());
        render::Image image = render::read_pixels(context->framebuffer(), kWidth, kHeight);
        if (const char* dir = std::getenv("SEPAR_TEST_PNG_DIR")) {
            std::string error;
            render::write_png(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                  std::to_string(++shots) + ".png",
                              image, error);
        }
        return image;
    }
    Terrain& terrain() { return *world.object("Terrain").get_component<Terrain>(); }
    // Where a ground point lands in the image (pixels from the top left).
    std::pair<int, int> pixel_of(Vec3 p) {
        Camera* cam = Camera::main(world);
        const Vec3 s = cam->world_to_screen_point(p);
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) return {-1, -1};
        const float x = std::clamp(s.x, -1.0f, static_cast<float>(kWidth));  // off the image: no pixel
        const float y = std::clamp(s.y, -1.0f, static_cast<float>(kHeight));
        return {static_cast<int>(x), kHeight - 1 - static_cast<int>(y)};
    }
    Color at(const render::Image& image, Vec3 ground) {
        const auto [x, y] = pixel_of(ground);
        return image.pixel(x, y);
    }

    bool registered = (register_engine_rendering(), register_engine_physics_3d(), true);
    testing::World world{game_assets()};
    RenderSystem& rendering = install_rendering(world);
    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<render::GlRenderer> renderer;
    render::RenderFrame frame;
    int shots = 0;
};

TEST_F(TerrainRender, ReliefShowsInLightAndShade) {
    load(R"(, "generator": 1, "seed": 3, "amplitude": 0.8, "frequency": 1.5)");
    const render::Image lit = draw();
    // Pixels of the ground are not the background, and slopes towards the sun are brighter
    // than slopes away from it: over the field, a wide spread of brightness.
    float lo = 10, hi = 0;
    int ground = 0;
    for (float x = 8; x <= 56; x += 4)
        for (float z = 8; z <= 56; z += 4) {
            const Vec3 p(x, terrain().sample_height(Vec3(x, 0, z)), z);
            const Color c = at(lit, p);
            if (c.b > 0.9f && c.r < 0.1f) continue;  // background
            ++ground;
            lo = std::min(lo, brightness(c));
            hi = std::max(hi, brightness(c));
        }
    EXPECT_GT(ground, 100);
    EXPECT_GT(hi - lo, 0.15f) << lo << " .. " << hi;

    // A slope facing the sun against one facing away, found from the field's normals.
    const HeightField& f = terrain().terrain_data();
    Vec3 sunny(0), shaded(0);
    float best = -1, worst = 1;
    for (float x = 8; x <= 56; x += 2)
        for (float z = 20; z <= 56; z += 2) {
            const float facing = f.normal_at(x, z).x;  // the sun travels along -x
            if (facing > best) best = facing, sunny = Vec3(x, f.world_height(x, z), z);
            if (facing < worst) worst = facing, shaded = Vec3(x, f.world_height(x, z), z);
        }
    EXPECT_GT(brightness(at(lit, sunny)), brightness(at(lit, shaded)) + 0.1f);
}

TEST_F(TerrainRender, AnEditOrAScorchedLayerShowsOnTheNextFrame) {
    load("");
    const Vec3 spot(32, 0, 32);
    const render::Image flat = draw();
    const Color before = at(flat, spot);
    EXPECT_FALSE(before.b > 0.9f && before.r < 0.1f) << "the flat ground is drawn";

    // A ridge raised along z, its crest at x 30..31: the side towards the sun (+x) lights up,
    // the other darkens.
    SampleBlock ridge(6, 20, 1, 0.0f);
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 6; ++x) ridge.at(x, z) = 0.2f * static_cast<float>(x < 3 ? x : 5 - x);
    terrain().terrain_data().set_heights(28, 22, ridge);
    const render::Image raised = draw();
    const Vec3 facing_sun(32, terrain().sample_height(Vec3(32, 0, 32)), 32);
    const Vec3 facing_away(29, terrain().sample_height(Vec3(29, 0, 32)), 32);
    EXPECT_GT(brightness(at(raised, facing_sun)), brightness(before) + 0.05f);
    EXPECT_LT(brightness(at(raised, facing_away)), brightness(before) - 0.05f);

    // Layer 1 painted over a patch of flat ground: scorched, darker than the earth beside it.
    HeightField& field = terrain().terrain_data();
    field.set_alphamap_layout(64, 2);
    SampleBlock scorch(8, 8, 2, 0.0f);
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) scorch.at(x, z, 1) = 1.0f;
    field.set_alphamaps(8, 8, scorch);
    const render::Image scorched = draw();
    EXPECT_LT(brightness(at(scorched, Vec3(12, 0, 12))), 0.5f * brightness(at(scorched, Vec3(24, 0, 12))));
}

TEST_F(TerrainRender, ShadowsFallOnTheGroundAtTheLevelsThatHaveThem) {
    load("", R"(, {"name": "Tower", "position": [32, 10, 32], "scale": [4, 20, 4],
                  "components": [{"type": "MeshRenderer", "mesh": "box"}]})");
    // The sun comes from +x, 30 degrees up: the tower's shadow falls on the -x side.
    const Vec3 in_shadow(24, 0, 32), open(40, 0, 40);
    for (int quality : {3, 4, 5}) {
        SCOPED_TRACE(quality);
        const render::Image image = draw(quality);
        const float ratio = brightness(at(image, in_shadow)) / brightness(at(image, open));
        if (quality >= 4) EXPECT_LT(ratio, 0.7f);
        else EXPECT_GT(ratio, 0.95f);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The sea template as a stage instances it: coloured and lit, waves that move, and a flat
// collider at sea level that a ray down finds by name, tag and layer.
TEST_F(TerrainRender, TheSeaIsLitWithMovingWavesOverAFlatColliderAtSeaLevel) {
    Physics3DSystem& physics = install_physics_3d(world);
    load(R"(, "generator": 1, "amplitude": 0.5)",
         R"(, {"instance": "environment/Sea", "position": [32, 3.5, 32]})");
    const render::Image first = draw(5);
    SceneObject& sea = world.object("sea");
    EXPECT_EQ(sea.tag(), "sea");
    EXPECT_EQ(sea.layer(), 4);  // "Water"

    // Where the hills dip under sea level the sea shows, blue-green and lit by the sun.
    const HeightField& f = terrain().terrain_data();
    std::vector<Vec3> water;
    for (float x = 4; x <= 60; x += 4)
        for (float z = 16; z <= 60; z += 4)
            if (f.world_height(x, z) < 2.5f) water.emplace_back(x, 3.5f, z);
    ASSERT_GT(water.size(), 5u);
    int sea_coloured = 0, changed = 0;
    float lit = 0;
    world.step_seconds(0.7f);
    const render::Image later = draw(5);
    // A shot coming down far out over open water meets sea level, waves or not (queries see the last physics step).
    const auto hit = physics.raycast(Vec3(900, 50, -700), Vec3(0, -1, 0), 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &sea);
    EXPECT_NEAR(hit->point.y, 3.5f, 0.05f);  // within the collision margin
    for (const Vec3& p : water) {
        const Color c = at(first, p);
        if (c.b > c.r + 0.05f && c.g > c.r) ++sea_coloured;
        lit = std::max(lit, brightness(c));
        const Color d = at(later, p);
        if (std::abs(brightness(c) - brightness(d)) > 0.01f) ++changed;
    }
    EXPECT_GT(sea_coloured, static_cast<int>(water.size()) * 3 / 4);
    EXPECT_GT(lit, 0.15f);
    EXPECT_GT(changed, static_cast<int>(water.size()) / 3) << "the waves move";

    // With the sun off, the sea is darker: it is lit, not painted.
    world.object("Sun").get_component<Light>()->intensity = 0.0f;
    const render::Image night = draw(5);
    float dark = 0;
    for (const Vec3& p : water) dark = std::max(dark, brightness(at(night, p)));
    EXPECT_LT(dark, lit * 0.7f);
}

}  // namespace
}  // namespace engine
