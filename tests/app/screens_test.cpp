// What a player sees: the demo scene and the menus, rendered offscreen through the game's own view.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/view.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Registered {
    Registered() {
        engine::register_engine_components();
        game::register_all();
    }
};

class Offscreen : public ::testing::Test {
protected:
    void open(const char* scene, int width = kWidth, int height = kHeight) {
        width_ = width;
        height_ = height;
        std::string error;
        context = engine::render::OffscreenContext::create(width, height, error);
        if (!context) GTEST_SKIP() << "no offscreen OpenGL: " << error;
        renderer = std::make_unique<engine::render::GlRenderer>();
        engine::install_headless(world);
        world.service<engine::Input>()->set_screen_size(width, height);
        world.load_scene_now(scene);
        world.step(30);
    }
    engine::render::Image shoot() {
        renderer->render(view.build(world, width_, height_), width_, height_, context->framebuffer());
        return engine::render::read_pixels(context->framebuffer(), width_, height_);
    }
    // The drawn texts of objects whose name starts with `prefix`.
    std::vector<std::string_view> texts_of(std::string_view prefix) const {
        std::vector<std::string_view> out;
        for (const auto& t : view.interface().last_texts())
            if (t.object && t.layout && t.object->name().starts_with(prefix)) out.push_back(t.text);
        return out;
    }
    static bool persian(std::string_view s) {  // holds a letter of the Arabic block
        return s.find("\xd8") != std::string_view::npos || s.find("\xd9") != std::string_view::npos ||
               s.find("\xda") != std::string_view::npos || s.find("\xdb") != std::string_view::npos;
    }
    static bool near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }

    Registered registered;
    engine::testing::World world{game_assets()};
    std::unique_ptr<engine::render::OffscreenContext> context;
    std::unique_ptr<engine::render::GlRenderer> renderer;
    app::View view;
    int width_ = kWidth, height_ = kHeight;
};

class RenderDemo : public Offscreen {
protected:
    void SetUp() override { open("render_demo"); }
};

TEST_F(RenderDemo, CanvasImageShowsItsColourAtItsRect) {
    engine::render::Image image = shoot();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // The swatch: 160x90 at (40, 40) from the top left, colour (0.1, 0.8, 0.3).
    EXPECT_TRUE(near(image.pixel(120, 85), {0.1f, 0.8f, 0.3f, 1}));
    EXPECT_FALSE(near(image.pixel(120, 160), {0.1f, 0.8f, 0.3f, 1}));
    // The ground below the horizon is lit, not the clear colour.
    engine::Color ground = image.pixel(640, 650);
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(RenderDemo, PersianSentenceIsDrawnInsideItsRectAndJoined) {
    engine::render::Image image = shoot();
    // The sentence's rect: 560x80 at 40 px from the top right corner, text colour (1, 0.95, 0.8).
    int ink = 0, stray = 0;
    for (int y = 30; y < 130; ++y)
        for (int x = kWidth - 620; x < kWidth - 30; ++x) {
            const bool inside = x >= kWidth - 600 && x < kWidth - 40 && y >= 40 && y < 120;
            if (near(image.pixel(x, y), {1, 0.95f, 0.8f, 1}, 0.1f)) ++(inside ? ink : stray);
        }
    EXPECT_GT(ink, 300);
    EXPECT_EQ(stray, 0);

    // Its first word is shaped with joined forms, not the isolated letters.
    const platform::UiPresenter::DrawnText* persian = nullptr;
    for (const auto& t : view.interface().last_texts())
        if (t.object && t.object->name() == "Persian") persian = &t;
    ASSERT_NE(persian, nullptr);
    ASSERT_NE(persian->layout, nullptr);
    const std::u32string letters = U"سلام";
    int joined = 0;
    for (const auto& line : persian->layout->lines)
        for (const auto& g : line.shaped.glyphs)
            if (g.cluster < 3 && g.glyph_id != g.face->nominal_glyph(letters[g.cluster])) ++joined;
    EXPECT_GE(joined, 2);
}

TEST_F(RenderDemo, ClickingTheButtonChangesTheText) {
    auto& input = *world.service<engine::Input>();
    input.move_mouse({140, 180});  // the button: 200x60 at (40, 150)
    input.press_mouse();
    world.step();
    input.release_mouse();
    world.step(2);
    shoot();
    bool clicked = false;
    for (const auto& t : view.interface().last_texts())
        if (t.object && t.object->name() == "Status") clicked = t.text == "Clicked";
    EXPECT_TRUE(clicked);
}

// The menus as a player sees them, at the reference size and on a phone-sized window.
class MenuScreens : public Offscreen, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuScreens, MainMenuAndEquipmentScreenDrawTheirPersianTexts) {
    const auto [w, h] = GetParam();
    open("MY_UI", w, h);
    if (!context) return;
    engine::render::Image menu = shoot();
    int persian_labels = 0;
    for (const auto& t : view.interface().last_texts()) persian_labels += t.layout && !t.layout->lines.empty() && persian(t.text);
    EXPECT_GE(persian_labels, 8) << "the main menu's buttons are labelled in Persian";
    EXPECT_EQ(menu.width, w);
    int ink = 0;  // pixels in the menus' text colour
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ink += near(menu.pixel(x, y), {0.93f, 0.95f, 0.86f, 1}, 0.08f);
    EXPECT_GT(ink, w * h / 400) << "the labels' glyphs are drawn";

    // The equipment screen: its tab shows the stock rows with their Persian names.
    world.load_scene_now("StageBuy");
    world.step(5);
    engine::SceneObject* panel = nullptr;
    for (engine::SceneObject* r : world.roots())
        if (r->name() == "Canvas") panel = r->transform().find("EquipmentPanel");
    ASSERT_NE(panel, nullptr);
    panel->set_active(true);
    world.step(2);
    shoot();
    EXPECT_FALSE(texts_of("Row_").empty() && texts_of("Bullets").empty());
    int drawn_persian = 0;
    for (const auto& t : view.interface().last_texts()) drawn_persian += t.layout != nullptr && persian(t.text);
    EXPECT_GE(drawn_persian, 6);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreens, ::testing::Values(std::pair{1280, 720}, std::pair{960, 540}));

// The command line's screenshot: a PNG of the size asked for.
TEST(RenderDemoCli, ScreenshotHasTheRequestedSize) {
    const auto dir = std::filesystem::temp_directory_path() / ("separ-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "demo.png";
    std::ostringstream cmd_text;  // one stream: GCC 12 misreads a long chain of string + as overflowing
    cmd_text << SEPAR_BINARY << " --screenshot " << png.string()
             << " --scene render_demo --frames 5 --size 640x360 --data-dir " << dir.string() << " >/dev/null 2>&1";
    const std::string cmd = cmd_text.str();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(in);
    auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 360);
    std::filesystem::remove_all(dir);
}

}  // namespace
