// The stage's head-up display as a player sees it: the frame's test scene rendered offscreen
// through the game's own view, with one enemy of each radar kind around the player and two
// off screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/render/screenshot.h"
#include "engine/render/scene/camera.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "hud/EnemyIndicator.h"
#include "hud/OrvelDrawRadar.h"
#include "state/PauseManagerOrvel.h"

#include "game_assets.h"
#include "offscreen_view.h"

namespace game {
void register_all();
}

namespace {

constexpr int kWidth = 1280, kHeight = 720;

engine::Color hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
            static_cast<float>(rgb & 0xff) / 255, 1};
}
bool near(engine::Color a, engine::Color b, float tolerance = 0.07f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class HudScreens : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_engine_components();
        game::register_all();
        world = std::make_unique<engine::testing::World>(game_assets());
        screen = std::make_unique<app::test::OffscreenView>(kWidth, kHeight);
        if (!screen->ready()) GTEST_SKIP() << "no offscreen OpenGL: " << screen->error();
        engine::install_headless(*world);
        world->service<engine::Input>()->set_screen_size(kWidth, kHeight);
        world->load_scene_now("hud_test");
        world->step(30);
    }
    engine::render::Image shoot() { return screen->shoot(*world); }
    // Pixels of `colour` within `radius` of (x, y), screen pixels from the top left.
    static int count_near(const engine::render::Image& image, engine::Vec2 at, int radius, engine::Color colour) {
        int n = 0;
        for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
            for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height) n += near(image.pixel(x, y), colour);
        return n;
    }
    engine::SceneObject& object(const char* name) { return world->object(name); }
    hud::OrvelDrawRadar& radar() { return *object("RadarShower").get_component<hud::OrvelDrawRadar>(); }

    std::unique_ptr<engine::testing::World> world;
    std::unique_ptr<app::test::OffscreenView> screen;
};

struct Icon {
    const char* enemy;
    unsigned colour;  // of the kind's radar icon
};
// One of each kind; the pairs mirrored left and right differ in colour, so a mirrored radar fails.
constexpr Icon kIcons[] = {{"EnemyTankShooter1", 0xff9500}, {"Jeep1", 0xffcc00},   {"landrover_Orvel1", 0xbf8cff},
                           {"Abrams1", 0xff3b30},           {"uh601", 0xff2d55},   {"OrvelScudMissile1", 0xff00ff}};

// Heading-up: ahead is above the centre, the player's right to the right; 1.25 world units a pixel.
TEST_F(HudScreens, TheRadarDrawsAnIconPerEnemyAroundThePlayer) {
    ASSERT_TRUE(radar().enabled());
    ASSERT_EQ(radar()._radarCenter, engine::Vec2(640, 620));  // bottom centre, 200 pixels
    const float zoom = radar().zoom;
    ASSERT_FLOAT_EQ(zoom, 1.25f);
    engine::SceneObject& player = object("ShooterTankPowerFire");

    for (const float heading : {0.0f, 90.0f}) {
        SCOPED_TRACE(heading);
        player.transform().set_euler_angles({0, heading, 0});
        world->step();
        const engine::render::Image image = shoot();
        const float turn = heading * engine::kDeg2Rad;
        for (const Icon& icon : kIcons) {
            SCOPED_TRACE(icon.enemy);
            const engine::Vec3 d = object(icon.enemy).transform().position() - player.transform().position();
            // The offset in the player's own frame: right and ahead.
            const float right = d.x * std::cos(turn) - d.z * std::sin(turn);
            const float ahead = d.x * std::sin(turn) + d.z * std::cos(turn);
            const engine::Vec2 at{640 + right / zoom, 620 - ahead / zoom};
            EXPECT_GE(count_near(image, at, 3, hex(icon.colour)), 6) << at.x << ", " << at.y;
            if (std::abs(right) > 10) {  // straight ahead or behind is its own mirror image
                EXPECT_EQ(count_near(image, {1280 - at.x, at.y}, 3, hex(icon.colour)), 0) << "mirrored";
            }
        }
        // The player's own marker at the centre.
        EXPECT_GE(count_near(image, {640, 620}, 3, {1, 1, 1, 1}), 6);
    }
}

TEST_F(HudScreens, AnOffScreenEnemyGetsAnArrowAtTheScreenEdgePointingToIt) {
    const engine::render::Image image = shoot();
    const engine::Color arrow_red = hex(0xff3b30);
    const auto& indicator = *object("Indicators").get_component<hud::EnemyIndicator>();
    auto arrow_of = [&](const char* enemy) -> engine::SceneObject* {
        for (const auto& i : indicator.indicators)
            if (i.enemy.get() == &object(enemy)) return i.arrow.get();
        return nullptr;
    };
    for (const Icon& icon : kIcons) {
        engine::SceneObject* arrow = arrow_of(icon.enemy);
        ASSERT_NE(arrow, nullptr) << icon.enemy;
        EXPECT_FALSE(arrow->active_self()) << icon.enemy << " is on screen";
    }

    struct Edge {
        const char* enemy;
        float x;   // the arrow's centre: 20 pixels inside the edge
        int side;  // +1: its head is toward the right edge, -1: the left
    };
    const engine::Camera& cam = *engine::Camera::main(*world);
    for (const Edge e : {Edge{"uh602", kWidth - 20.0f, +1}, Edge{"Abrams2", 20.0f, -1}}) {
        SCOPED_TRACE(e.enemy);
        engine::SceneObject* arrow = arrow_of(e.enemy);
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->active_in_hierarchy());
        const engine::Vec2 at = arrow->get_component<engine::RectTransform>()->world_rect().center();
        EXPECT_NEAR(at.x, e.x, 1.0f);
        if (e.side > 0) {  // ahead: at the height the enemy is seen at
            const engine::Vec3 seen = cam.world_to_screen_point(object(e.enemy).transform().position());
            EXPECT_NEAR(at.y, kHeight - seen.y, 1.0f);
        }
        int outer = 0, inner = 0;  // the arrow's head is its wide end
        for (int y = static_cast<int>(at.y) - 22; y <= static_cast<int>(at.y) + 22; ++y)
            for (int x = static_cast<int>(at.x) - 20; x <= static_cast<int>(at.x) + 20; ++x) {
                if (x < 0 || x >= kWidth || !near(image.pixel(x, y), arrow_red)) continue;
                ++((x - at.x) * static_cast<float>(e.side) > 0 ? outer : inner);
            }
        EXPECT_GT(outer + inner, 150);
        EXPECT_GT(outer, inner);
    }
}

// Every weapon button shows its count on it; a press empties its cool-down ring, which then
// fills clockwise from the top at 0.2 x the stored speed bar per second, locking the button.
TEST_F(HudScreens, WeaponButtonsCarryTheirCountsAndCoolDownByTheirSpeedBar) {
    const char* const counts[][2] = {{"Btn_Gun", "Bullet_number"},     {"Btn_Rocket", "Rocket_number"},
                                     {"Btn_Kheibar", "Kheibar_number"}, {"Btn_Khordad", "Khordad_number"},
                                     {"Btn_Scud", "Scud_number"},       {"Btn_Drone", "drone_number"}};
    shoot();
    for (const auto& [button, count] : counts) {
        const engine::Rect b = object(button).get_component<engine::RectTransform>()->world_rect();
        const engine::Vec2 c = object(count).get_component<engine::RectTransform>()->world_rect().center();
        EXPECT_TRUE(c.x > b.x && c.x < b.x + b.width && c.y > b.y && c.y < b.y + b.height) << count;
        bool drawn = false;
        for (const auto& t : screen->view().interface().last_texts()) drawn = drawn || (t.object == &object(count) && t.layout);
        EXPECT_TRUE(drawn) << count;
    }

    world->store().set_int("RocketSpeedBar", 1);  // five seconds to fill
    engine::SceneObject& rocket = object("Btn_Rocket");
    const engine::Rect r = rocket.get_component<engine::RectTransform>()->world_rect();
    auto& input = *world->service<engine::Input>();
    input.move_mouse(r.center());
    input.press_mouse(0);
    world->step();
    input.release_mouse(0);
    world->step_seconds(2.5f);
    EXPECT_FALSE(rocket.get_component<engine::Button>()->interactable);
    const engine::render::Image half = shoot();
    const engine::Color ring = {0.95f, 0.78f, 0.32f, 1};
    const float rim = r.width / 2 - 5;
    const engine::Vec2 mid = r.center();
    EXPECT_GT(count_near(half, {mid.x + rim, mid.y}, 2, ring), 0) << "the right half is filled";
    EXPECT_EQ(count_near(half, {mid.x - rim, mid.y}, 2, ring), 0) << "the left half is not yet";
    world->step_seconds(2.7f);
    EXPECT_TRUE(rocket.get_component<engine::Button>()->interactable);
    EXPECT_FALSE(rocket.transform().find("Btn_RocketCooldown")->active_self());
}

}  // namespace
