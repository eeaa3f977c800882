// The stages fought on foot: each won by the on-foot autoplay started straight into it on a
// first-run player's store, and what the player sees over the crosshair.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/scene/camera.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"
#include "platform/fps_kit/CharacterDamage.h"

#include "game_assets.h"
#include "offscreen_view.h"
#include "run_separ.h"

namespace game {
void register_all();
}

namespace {

std::string separ(const std::string& args) { return app::test::run_separ("--headless " + args).out; }

TEST(FootStageAutoplay, WinsEachOnFootStageStartedDirectlyOnAFreshStore) {
    struct Case {
        const char* scene;
        int soldiers, needed;  // at the start; down for the win (all but the last ten)
        bool up;               // the win needs soldiers out of sight from the ground
    };
    for (const Case& c : {Case{"stage8", 22, 12, false}, Case{"stage17", 26, 16, true}}) {
        SCOPED_TRACE(c.scene);
        const auto data = std::filesystem::temp_directory_path() /
                          ("separ-foot-autoplay-" + std::to_string(getpid()) + "-" + c.scene);
        const std::string dir = " --data-dir " + data.string();
        separ("--scene StageBuy --frames 2" + dir);  // the first visit fills the stock
        const std::string out = separ(std::string("--scene ") + c.scene + " --autoplay --seconds 200 --seed 7" + dir);
        std::filesystem::remove_all(data);
        EXPECT_NE(out.find("outcome: won"), std::string::npos) << out;
        int destroyed = -1, soldiers = -1;
        const size_t at = out.find("targets destroyed: ");
        ASSERT_NE(at, std::string::npos) << out;
        ASSERT_EQ(std::sscanf(out.c_str() + at, "targets destroyed: %d/%d", &destroyed, &soldiers), 2) << out;
        EXPECT_EQ(soldiers, c.soldiers);
        EXPECT_GE(destroyed, c.needed);
        EXPECT_NE(out.find("scene: StageBuy"), std::string::npos) << out;
        if (c.up) {  // only ten stand in the hall: it climbed the west ledge (four on its walled top)
                     // and rode a lift up to the catwalks (6 up)
            EXPECT_NE(out.find("ways up: lift ridden, ledge climbed"), std::string::npos) << out;
            float highest = 0;
            const size_t h = out.find("highest ");
            ASSERT_NE(h, std::string::npos) << out;
            ASSERT_EQ(std::sscanf(out.c_str() + h, "highest %f", &highest), 1) << out;
            EXPECT_GT(highest, 6.5f);
        }
    }
}

// A soldier stepped in front of the player fills the crosshair with its olive uniform, where
// the compound's sky and sand were before.
TEST(FootStageScreen, ASoldierStandsUnderTheCrosshair) {
    constexpr int kWidth = 1280, kHeight = 720;
    engine::register_engine_components();
    game::register_all();
    auto world = std::make_unique<engine::testing::World>(game_assets());
    app::test::OffscreenView screen(kWidth, kHeight);
    if (!screen.ready()) GTEST_SKIP() << "no offscreen OpenGL: " << screen.error();
    engine::install_headless(*world);
    world->service<engine::Input>()->set_screen_size(kWidth, kHeight);
    world->load_scene_now("stage8");
    world->step(20);
    const auto olive_near_centre = [&] {
        const engine::render::Image image = screen.shoot(*world);
        int n = 0;
        for (int y = kHeight / 2 - 40; y <= kHeight / 2 + 40; ++y)
            for (int x = kWidth / 2 - 20; x <= kWidth / 2 + 20; ++x) {
                const engine::Color p = image.pixel(x, y);
                n += p.g >= p.r && p.g > p.b + 0.05f && p.g < 0.7f;  // the uniform: green over blue, not bright
            }
        return n;
    };
    EXPECT_LT(olive_near_centre(), 40);
    engine::Camera* cam = engine::Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    std::vector<platform::CharacterDamage*> soldiers;
    world->find_components(soldiers);
    ASSERT_FALSE(soldiers.empty());
    const engine::Transform& eye = cam->transform();
    engine::Vec3 at = eye.position() + eye.forward() * 6.0f;
    at.y = eye.position().y - 0.5f;  // the chest at the eye's line
    soldiers.front()->transform().set_position(at);
    world->step(2);
    EXPECT_GT(olive_near_centre(), 400);
}

}  // namespace
