// What a player sees of the ground and the light: a shell's crater in stage 1, and stage 1
// built at dusk. Rendered offscreen through the game's own view; skipped without OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../app/run_separ.h"
#include "app/view.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/scene/camera.h"
#include "engine/render/screenshot.h"
#include "engine/physics/components/collider.h"
#include "engine/terrain/terrain_component.h"
#include "environment/motion.h"
#include "environment/sky.h"
#include "terrain_fixture.h"

namespace terrain::test {
namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 640, kHeight = 360;

class GroundScreens : public TerrainTest {
protected:
    bool open() {
        std::string error;
        context_ = engine::render::OffscreenContext::create(kWidth, kHeight, error);
        if (!context_) return false;
        renderer_ = std::make_unique<engine::render::GlRenderer>();
        world.service<engine::Input>()->set_screen_size(kWidth, kHeight);
        return true;
    }
    engine::render::Image shoot(const char* keep_as) {
        renderer_->render(view_.build(world, kWidth, kHeight), kWidth, kHeight, context_->framebuffer());
        engine::render::Image image = engine::render::read_pixels(context_->framebuffer(), kWidth, kHeight);
        // Kept for a person to look at when SEPAR_KEEP_SCREENS names a folder.
        if (const char* dir = std::getenv("SEPAR_KEEP_SCREENS")) {
            std::string error;
            engine::render::write_png((fs::path(dir) / keep_as).string(), image, error);
        }
        return image;
    }
    // Mean per-channel difference of two images over a square of `half` pixels round (x, y).
    static float difference(const engine::render::Image& a, const engine::render::Image& b, int x, int y, int half) {
        float sum = 0;
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i) {
                if (i < 0 || j < 0 || i >= a.width || j >= a.height) continue;
                const engine::Color p = a.pixel(i, j), q = b.pixel(i, j);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                ++n;
            }
        return n ? sum / (3.0f * static_cast<float>(n)) : 0.0f;
    }
    static engine::Color mean(const engine::render::Image& a, int y0, int y1) {
        engine::Color c{0, 0, 0, 0};
        int n = 0;
        for (int j = y0; j < y1; ++j)
            for (int i = 0; i < a.width; i += 4) {
                const engine::Color p = a.pixel(i, j);
                c.r += p.r, c.g += p.g, c.b += p.b, ++n;
            }
        return {c.r / static_cast<float>(n), c.g / static_cast<float>(n), c.b / static_cast<float>(n), 1};
    }

    std::unique_ptr<engine::render::OffscreenContext> context_;
    std::unique_ptr<engine::render::GlRenderer> renderer_;
    app::View view_;
};

// A rocket coming down on open ground leaves a pit the player can see (the low sun shades
// its far wall and lights its near one); the ground beside it looks as it did.
TEST_F(GroundScreens, AShellsImpactLeavesACraterInView) {
    if (!open()) GTEST_SKIP() << "no offscreen OpenGL";
    world.load_objects(R"([
        {"name": "Main Camera", "tag": "MainCamera", "position": [64, 70, 30], "rotation": [50, 0, 0],
         "components": [{"type": "Camera", "clear_flags": "solid_color", "background_color": [0.5, 0.6, 0.9, 1]}]},
        {"name": "Directional light", "rotation": [25, -90, 0],
         "components": [{"type": "Light", "color": [1, 1, 1], "intensity": 1}]},
        {"name": "settings", "components": [{"type": "RenderSettings", "ambient_light": [0.25, 0.25, 0.25]}]}])");
    engine::Terrain& t = flat_terrain({0, 0, 0}, {128, 60, 128}, 129, 0.5f);  // a sample a unit
    world.add<engine::TerrainCollider>(t.object());
    world.step(3);
    const engine::Vec3 ground(64, 30, 64);
    const engine::Vec3 on_screen = engine::Camera::main(world)->world_to_screen_point(ground);
    const int sx = static_cast<int>(on_screen.x), sy = kHeight - 1 - static_cast<int>(on_screen.y);
    ASSERT_TRUE(sx > 80 && sx < kWidth - 180 && sy > 40 && sy < kHeight - 40) << sx << ", " << sy;
    const engine::render::Image before = shoot("crater_before.png");
    auto rocket = world.instantiate(world.load_template("projectiles/Rocket"), ground + engine::Vec3(0, 6, 0),
                                    engine::Quat(1, 0, 0, 0));
    ASSERT_TRUE(rocket);
    rocket->get_component<engine::Rigidbody>()->set_velocity({0, -30, 0});
    world.step_seconds(6.0f);  // the blast's fire and smoke are gone
    const engine::render::Image after = shoot("crater_after.png");
    EXPECT_GT(difference(before, after, sx - 14, sy, 4), 0.03f);   // the lit near wall
    EXPECT_GT(difference(before, after, sx + 14, sy, 4), 0.03f);   // the shaded far wall
    EXPECT_LT(difference(before, after, sx + 150, sy, 6), 0.005f);
}

// Stage 1 described at dusk: the sky behind the level camera is the dusk mix, no longer day
// blue, and the ground takes the low sun's warm light.
TEST_F(GroundScreens, StageOneAtDuskHasADuskSkyAndWarmerGround) {
    if (!open()) GTEST_SKIP() << "no offscreen OpenGL";
    const fs::path root = fs::path(SEPAR_ASSET_DIR).parent_path();
    app::test::TempDir stages("dusk-stages"), out("dusk-out");
    nlohmann::json d = nlohmann::json::parse(std::ifstream(root / "assets" / "stages" / "stage1.json"));
    d["setting"] = {{"time", "dusk"}};
    std::ofstream(stages.path / "stage1.json") << d.dump(1);
    const std::string cmd = "python3 " + (root / "tools" / "build_stages.py").string() + " --stages " +
                            stages.path.string() + " --out " + out.path.string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    world.load_scene_now("stage1");
    world.step(30);
    const engine::render::Image day = shoot("stage1_day.png");
    world.load_scene_file(out.path / "assets" / "scenes" / "stage1.json");
    world.step(30);
    const engine::render::Image dusk = shoot("stage1_dusk.png");
    // Level camera, horizon angle 15: the mid and top colours mixed at about 0.325.
    const engine::Color sky = dusk.pixel(kWidth / 2, 4);
    EXPECT_NEAR(sky.r, 0.45f, 0.08f);
    EXPECT_NEAR(sky.g, 0.35f, 0.08f);
    EXPECT_NEAR(sky.b, 0.43f, 0.08f);
    const engine::Color day_sky = day.pixel(kWidth / 2, 4);
    EXPECT_GT(day_sky.b - day_sky.r, 0.25f);
    const engine::Color day_ground = mean(day, kHeight / 2 + 30, kHeight / 2 + 90),
                       dusk_ground = mean(dusk, kHeight / 2 + 30, kHeight / 2 + 90);
    EXPECT_GT(dusk_ground.r / dusk_ground.b, day_ground.r / day_ground.b);
    EXPECT_LT(dusk_ground.r + dusk_ground.g + dusk_ground.b, day_ground.r + day_ground.g + day_ground.b);
}

}  // namespace
}  // namespace terrain::test
