// What a player sees: the demo scene and the menus, rendered offscreen through the game's own view.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "armour/TankShootController.h"
#include "engine/math.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/render/scene/rendering.h"
#include "engine/render/screenshot.h"
#include "engine/terrain/terrain_component.h"
#include "engine/testing/world.h"
#include "engine/ui/graphics.h"

#include "game_assets.h"
#include "offscreen_view.h"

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
        screen = std::make_unique<app::test::OffscreenView>(width, height);
        if (!screen->ready()) GTEST_SKIP() << "no offscreen OpenGL: " << screen->error();
        engine::install_headless(world);
        world.service<engine::Input>()->set_screen_size(width, height);
        world.load_scene_now(scene);
        world.step(30);
    }
    engine::render::Image shoot() { return screen->shoot(world); }
    // The drawn texts of objects whose name starts with `prefix`.
    std::vector<std::string_view> texts_of(std::string_view prefix) const {
        std::vector<std::string_view> out;
        for (const auto& t : screen->view().interface().last_texts())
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
    std::unique_ptr<app::test::OffscreenView> screen;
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
    for (const auto& t : screen->view().interface().last_texts())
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
    for (const auto& t : screen->view().interface().last_texts())
        if (t.object && t.object->name() == "Status") clicked = t.text == "Clicked";
    EXPECT_TRUE(clicked);
}

// The menus as a player sees them, at the reference size and on a phone-sized window.
class MenuScreens : public Offscreen, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuScreens, MainMenuAndEquipmentScreenDrawTheirPersianTexts) {
    const auto [w, h] = GetParam();
    open("MY_UI", w, h);
    if (!screen->ready()) return;
    engine::render::Image menu = shoot();
    int persian_labels = 0;
    for (const auto& t : screen->view().interface().last_texts())
        persian_labels += t.layout && !t.layout->lines.empty() && persian(t.text);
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
    for (const auto& t : screen->view().interface().last_texts()) drawn_persian += t.layout != nullptr && persian(t.text);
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

namespace {

// Texts that do not fit their rect: cut at its edge unless they may overflow, and shrunk by
// best fit between their smallest and largest size.
class TextFit : public Offscreen {
protected:
    void SetUp() override {
        open("render_demo");
        // 200 x 60 boxes, 40 pixels apart, with a long sentence each; the spilling one has a column of its own.
        world.load_objects(R"([{"name": "FitCanvas", "components": [{"type": "Canvas", "reference_resolution": [1280, 720]}],
          "children": [
            {"name": "Cut", "components": [)" + box(300) + R"(, {"type": "Text", "text": ")" + kLong +
                           R"(", "font_size": 28, "color": [1, 1, 0, 1]}]},
            {"name": "Spill", "components": [)" + box(300, 950) + R"(, {"type": "Text", "text": ")" + kLong +
                           R"(", "font_size": 28, "color": [1, 1, 0, 1], "vertical_overflow": "overflow"}]},
            {"name": "Fit", "components": [)" + box(400) + R"(, {"type": "Text", "text": ")" + kLong +
                           R"(", "font_size": 28, "color": [1, 1, 0, 1], "best_fit": true, "min_size": 6, "max_size": 40}]},
            {"name": "FitRtl", "components": [)" + box(500) + R"(, {"type": "RtlText", "text": ")" + kLongPersian +
                           R"(", "font_size": 40, "color": [1, 1, 0, 1], "best_fit": true, "min_size": 6, "max_size": 30}]}
          ]}])");
        world.step();
    }
    static std::string box(int top, int left = 700) {
        return R"({"type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
                   "anchored_position": [)" + std::to_string(left) + ", -" + std::to_string(top) +
               R"(], "size_delta": [200, 60]})";
    }
    const platform::UiPresenter::DrawnText* drawn(std::string_view name) const {
        for (const auto& t : screen->view().interface().last_texts())
            if (t.object && t.object->name() == name) return &t;
        return nullptr;
    }
    // Rows of yellow ink in a column of boxes, from y0 to y1.
    int ink_rows(const engine::render::Image& image, int y0, int y1, int left = 700) const {
        int rows = 0;
        for (int y = y0; y < y1; ++y) {
            bool ink = false;
            for (int x = left; x < left + 200 && !ink; ++x) ink = near(image.pixel(x, y), {1, 1, 0, 1}, 0.25f);
            rows += ink;
        }
        return rows;
    }
    static constexpr const char* kLong = "a sentence long enough to need four or five lines in a narrow box";
    static constexpr const char* kLongPersian =
        "\u06cc\u06a9 \u062c\u0645\u0644\u0647 \u0628\u0644\u0646\u062f \u06a9\u0647 \u062f\u0631 \u0627\u06cc\u0646 "
        "\u062c\u0639\u0628\u0647 \u062c\u0627 \u0646\u0645\u06cc \u0634\u0648\u062f \u0648 \u0628\u0627\u06cc\u062f "
        "\u06a9\u0648\u0686\u06a9 \u0634\u0648\u062f";
};

TEST_F(TextFit, TruncatedTextIsCutAtItsRectAndOverflowingTextSpills) {
    const engine::render::Image image = shoot();
    const auto* cut = drawn("Cut");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut->layout, nullptr);
    ASSERT_GT(cut->layout->height, 90.0f) << "the sentence is taller than its box";
    // Cut: ink inside its box (300..360), none below it before the next box at 400.
    EXPECT_GT(ink_rows(image, 300, 360), 20);
    EXPECT_EQ(ink_rows(image, 361, 398), 0);
    // Spill: the same box beside it, its lines going on below.
    EXPECT_GT(ink_rows(image, 361, 398, 950), 10);
}

TEST_F(TextFit, BestFitShrinksTheTextIntoItsRectWithinItsSizes) {
    const engine::render::Image image = shoot();
    for (const char* name : {"Fit", "FitRtl"}) {
        SCOPED_TRACE(name);
        const auto* fit = drawn(name);
        ASSERT_NE(fit, nullptr);
        ASSERT_NE(fit->layout, nullptr);
        EXPECT_LE(fit->layout->height, 60.5f);
        EXPECT_LE(fit->layout->width, 200.5f);
        EXPECT_GE(fit->layout->lines.size(), 2u) << "still wrapped at the width";
    }
    // Larger than the smallest size: it fills the box rather than shrinking all the way.
    EXPECT_GT(drawn("Fit")->layout->height, 40.0f);
    EXPECT_GT(ink_rows(image, 400, 460), 15);
    EXPECT_EQ(ink_rows(image, 461, 498), 0);

    // A short text does not grow past its largest size.
    world.object("Fit").get_component<engine::Text>()->text = "ok";
    shoot();
    EXPECT_LE(drawn("Fit")->layout->height, 40.0f * 1.5f);
    EXPECT_GT(drawn("Fit")->layout->height, 40.0f * 0.9f);
}

}  // namespace

namespace {

// Stage 1 as the player first sees it stands on drawn relief: where the ground turns to the
// sun it is brighter than where it turns away.
class StageOneRelief : public Offscreen {
protected:
    void SetUp() override { open("stage1"); }
};

TEST_F(StageOneRelief, TheTerrainIsBrighterOnSlopesTowardsTheSun) {
    const engine::render::Image image = shoot();
    auto* terrain = world.find_component<engine::Terrain>();
    ASSERT_NE(terrain, nullptr);
    const engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    const engine::Light* sun = world.find_component<engine::Light>();
    ASSERT_NE(sun, nullptr);
    const engine::Vec3 to_sun = -glm::normalize(sun->direction());
    const engine::HeightField& f = terrain->terrain_data();
    const auto* physics = world.service<engine::Physics3DSystem>();
    ASSERT_NE(physics, nullptr);
    // Ground points in view, clear of the HUD and not behind a crest or a building, within a
    // band of distance (the fog weighs about alike on them): brightness against how squarely
    // each faces the sun. The camera looks at slopes that face the sun more or less.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    float lo = 1, hi = -1;
    const engine::Vec3 eye = camera->transform().position();
    for (float x = f.position().x + 2; x < f.position().x + f.size().x; x += 2)
        for (float z = f.position().z + 2; z < f.position().z + f.size().z; z += 2) {
            const engine::Vec3 p(x, f.world_height(x, z), z);
            const engine::Vec3 s = camera->world_to_screen_point(p);
            // Pixels from the top: x 200..1000, y 200..340 (screen y runs up from the bottom).
            if (s.z < 150 || s.z > 300 || !(s.x >= 200 && s.x < 1000 && s.y > kHeight - 341 && s.y <= kHeight - 201))
                continue;
            const int px = static_cast<int>(s.x), py = kHeight - 1 - static_cast<int>(s.y);
            if (physics->linecast(eye, p + glm::normalize(eye - p) * 0.5f)) continue;
            const double facing = glm::dot(f.normal_at(x, z), to_sun);
            const engine::Color c = image.pixel(px, py);
            const double b = (c.r + c.g + c.b) / 3.0;
            n += 1, sx += facing, sy += b, sxx += facing * facing, sxy += facing * b;
            lo = std::min(lo, static_cast<float>(facing));
            hi = std::max(hi, static_cast<float>(facing));
        }
    ASSERT_GT(n, 200);
    ASSERT_GT(hi - lo, 0.1f) << "the slopes in view differ enough to tell";
    // Lit ground answers its slope: the fitted slope of brightness over facing is clearly positive
    // (sun 1.1 x ground colour ~0.5 x what the fog leaves, ~0.7, would give ~0.4).
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    EXPECT_GT(slope, 0.15) << n << " points, facing " << lo << " to " << hi;
}

}  // namespace

namespace {

// A stage 2 tank ordered to fire swings its turret round to the player: the barrel seen
// from the player's camera turns until it points at the camera (its muzzle then shows
// close to the turret's centre on the screen).
class StageTwoGunnery : public Offscreen {
protected:
    void SetUp() override { open("stage2"); }
};

TEST_F(StageTwoGunnery, ATankTurnsItsTurretTowardThePlayer) {
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    std::vector<armour::TankShootController*> tanks;
    world.find_components(tanks);
    // The nearest tank in view.
    armour::TankShootController* gun = nullptr;
    float nearest = 1e9f;
    for (armour::TankShootController* t : tanks) {
        const engine::Vec3 s = camera->world_to_screen_point(t->transform().position());
        const float d = s.z;
        if (d > 0 && s.x > 100 && s.x < kWidth - 100 && s.y > 100 && s.y < kHeight - 100 && d < nearest && !t->isFiring) {
            nearest = d;
            gun = t;
        }
    }
    ASSERT_NE(gun, nullptr);
    // The player turns the launcher onto it and zooms in.
    const engine::Vec3 to_tank = gun->turret->transform().position() - camera->transform().position();
    engine::SceneObject& yaw = *world.object("ShooterTankPowerFire").transform().find("Turret");
    yaw.transform().set_rotation(engine::look(engine::Vec3(to_tank.x, 0, to_tank.z)));
    yaw.transform().find("Gun")->transform().set_local_rotation(engine::euler(
        -std::atan2(to_tank.y, std::hypot(to_tank.x, to_tank.z)) * engine::kRad2Deg, 0, 0));
    const auto zoomed = [&] {
        camera->field_of_view = 6;
        return shoot();
    };
    world.step();
    const auto on_screen = [&](const engine::SceneObject& o) {
        const engine::Vec3 s = camera->world_to_screen_point(o.transform().position());
        return engine::Vec2(s.x, s.y);
    };
    const auto reach = [&] {  // the barrel's length on the screen, in pixels
        camera->field_of_view = 6;
        return glm::length(on_screen(*gun->FirePosition) - on_screen(*gun->turret));
    };
    const float before = reach();
    const engine::render::Image first = zoomed();
    gun->shoot();
    for (int i = 0; i < 60 * 6 && gun->isFiring; ++i) {
        world.step(1, 1.0f / 60);
        engine::Vec3 to = camera->transform().position() - gun->turret->transform().position();
        to.y = 0;
        if (glm::dot(engine::forward(gun->turret->transform().rotation()), glm::normalize(to)) > 0.999f) break;
    }
    const engine::render::Image turned = zoomed();
    std::string error;
    engine::render::write_png((std::filesystem::temp_directory_path() / "separ-stage2-tank-before.png").string(), first,
                              error);
    const std::string png = (std::filesystem::temp_directory_path() / "separ-stage2-tank-turned.png").string();
    engine::render::write_png(png, turned, error);
    EXPECT_LT(reach(), before * 0.6f) << "the barrel points at the camera: " << png;
    // The turret's drawing changed where the tank stands.
    const engine::Vec2 at = on_screen(*gun->turret);
    int changed = 0;
    for (int dy = -100; dy <= 100; dy += 2)
        for (int dx = -100; dx <= 100; dx += 2) {
            const int px = static_cast<int>(at.x) + dx, py = kHeight - 1 - static_cast<int>(at.y) + dy;
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            changed += !near(first.pixel(px, py), turned.pixel(px, py), 0.02f);
        }
    EXPECT_GT(changed, 200) << png;
}

}  // namespace
