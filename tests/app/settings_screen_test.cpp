// The settings screen as a player sees it, rendered offscreen through the game's own view:
// on the reference screen and on a wide phone whose notch takes the left edge.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"

#include "game_assets.h"
#include "offscreen_view.h"

namespace game {
void register_all();
}

namespace {

struct Screen {
    const char* what;
    int width, height;
    engine::Rect safe;  // pixels from the top left
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }

class SettingsScreen : public ::testing::TestWithParam<Screen> {
protected:
    SettingsScreen() {
        engine::register_engine_components();
        game::register_all();
    }
    engine::render::Image shoot(const Screen& s) {
        screen = std::make_unique<app::test::OffscreenView>(s.width, s.height);
        if (!screen->ready()) return {};
        engine::install_headless(world);
        engine::Input& input = *world.service<engine::Input>();
        input.set_screen_size(s.width, s.height);
        input.set_safe_area(s.safe);
        world.store().set_string("Quality", "Ali");
        world.load_scene_now("GraphicSetting");
        world.step(30);
        return screen->shoot(world);
    }
    engine::Rect rect_of(const char* name) {
        return world.object(name).get_component<engine::RectTransform>()->world_rect();
    }
    // Pixels of a colour inside r (screen pixels from the top left).
    static int count(const engine::render::Image& image, const engine::Rect& r, bool (*match)(engine::Color)) {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.y_max())); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.x_max())); ++x) n += match(image.pixel(x, y));
        return n;
    }
    static bool chosen_green(engine::Color c) { return c.g > 0.9f && c.r < 0.15f && c.b < 0.15f; }
    static bool bright(engine::Color c) { return std::max({c.r, c.g, c.b}) > 0.35f; }

    engine::testing::World world{game_assets()};
    std::unique_ptr<app::test::OffscreenView> screen;
};

TEST_P(SettingsScreen, ShowsTheStoredLevelGreenAndKeepsEverythingInTheSafeArea) {
    const Screen s = GetParam();
    const engine::render::Image image = shoot(s);
    if (image.width == 0) GTEST_SKIP() << "no offscreen OpenGL";
    ASSERT_EQ(image.width, s.width);

    // The stored level's label is the only green text.
    const int chosen = count(image, rect_of("GAli"), chosen_green);
    EXPECT_GT(chosen, 40) << "the label of \"Ali\" is drawn green";
    EXPECT_EQ(count(image, {0, 0, float(s.width), float(s.height)}, chosen_green), chosen);

    // Persian labels on every toggle, the slider and the way back.
    int persian = 0;
    for (const auto& t : screen->view().interface().last_texts())
        persian += t.layout && !t.layout->lines.empty() && (t.text.find('\xd8') != std::string_view::npos ||
                                                            t.text.find('\xd9') != std::string_view::npos ||
                                                            t.text.find('\xdb') != std::string_view::npos);
    EXPECT_GE(persian, 11);

    // Outside the safe area only the background shows.
    const engine::Rect left{0, 0, s.safe.x, float(s.height)};
    const engine::Rect right{s.safe.x_max(), 0, float(s.width) - s.safe.x_max(), float(s.height)};
    EXPECT_EQ(count(image, left, bright), 0);
    EXPECT_EQ(count(image, right, bright), 0);
    // And inside it, the level list, the toggles and the back button are lit.
    EXPECT_GT(count(image, {s.safe.x, 0, 170, 240}, bright), 500) << "the level list";
    EXPECT_GT(count(image, rect_of("Btn_back"), bright), 500);
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsScreen,
                         ::testing::Values(Screen{"reference", 1280, 720, {0, 0, 1280, 720}},
                                           Screen{"notch", 2400, 1080, {120, 0, 2160, 1080}}),
                         [](const auto& info) { return std::string(info.param.what); });

// The command line's safe area: inside the screen, or a usage error.
TEST(SafeAreaOption, AcceptsAnAreaInsideTheScreenOnly) {
    struct Case {
        const char* args;
        int code;
    };
    const Case cases[] = {{"--size 2400x1080 --safe-area 120,0,2160,1080", 0},
                          {"--safe-area 0,0,1280,720", 0},
                          {"--safe-area 0,0,1281,720", 2},
                          {"--size 2400x1080 --safe-area 120,0,2300,1080", 2},
                          {"--safe-area -1,0,100,100", 2},
                          {"--safe-area 0,0,0,100", 2},
                          {"--safe-area 10,10,100", 2},
                          {"--safe-area 10,10,100,100x", 2}};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("separ-safe-area-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string cmd = SEPAR_BINARY;
        cmd += " --headless --scene GraphicSetting --frames 2 --data-dir ";
        cmd += dir.string();
        cmd += ' ';
        cmd += c.args;
        cmd += " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.code);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
