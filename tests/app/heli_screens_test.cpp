// The helicopter stages as a player sees them, rendered offscreen through the game's own view:
// a gunship fight in the hills (stage 3) and the aircraft's view with its climb and descend
// buttons and height label over the mountains (stage 12).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/render/scene/camera.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "shared/counter_text.h"

#include "game_assets.h"
#include "offscreen_view.h"

namespace game {
void register_all();
}

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// SetUp() prepares the world and the offscreen screen but loads no scene: each test loads its own,
// then steps it before taking a picture.
class HeliScreens : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_engine_components();
        game::register_all();
        world = std::make_unique<engine::testing::World>(game_assets());
        screen = std::make_unique<app::test::OffscreenView>(kWidth, kHeight);
        // GTEST_SKIP in SetUp() also keeps the test body from running, so shoot() is not reached
        // without a renderer.
        if (!screen->ready()) GTEST_SKIP() << "no offscreen OpenGL: " << screen->error();
        engine::install_headless(*world);
        // The same size as the picture, because on_screen() results are used directly as its pixel
        // positions.
        world->service<engine::Input>()->set_screen_size(kWidth, kHeight);
    }
    engine::render::Image shoot(const char* keep_as = nullptr) {
        engine::render::Image image = screen->shoot(*world);
        std::string error;
        if (keep_as) engine::render::write_png(keep_as, image, error);
        return image;
    }
    // The player's turret and gun turned so that the camera looks at `p`.
    void look_at(engine::Vec3 p) {
        // The turn is split in two: the turret takes only the heading, with y dropped so that it
        // stays level, and the gun takes only the pitch, relative to its parent.
        engine::SceneObject& turret = world->object("Turret");
        engine::SceneObject& gun = world->object("Gun");
        const engine::Vec3 d = p - gun.transform().position();
        turret.transform().set_rotation(engine::look({d.x, 0, d.z}));
        // A target 30 up and 40 away gives atan2(30, 40), about 37 degrees, negated because a
        // positive turn about x tips the nose down.
        gun.transform().set_local_rotation(
            engine::Quat(glm::radians(engine::Vec3(-std::atan2(d.y, std::hypot(d.x, d.z)) * engine::kRad2Deg, 0, 0))));
    }
    engine::Vec2 on_screen(engine::Vec3 p) {
        // The camera measures y from the bottom and the picture from the top, so a y of 700
        // becomes 20.
        const engine::Vec3 s = world->object("Camera").get_component<engine::Camera>()->world_to_screen_point(p);
        return {s.x, static_cast<float>(kHeight) - s.y};
    }
    // Looks at a square of 2 * radius + 1 pixels a side, so radius 3 covers 49; pixels outside the
    // picture are skipped.
    template <class Pred>
    static int count(const engine::render::Image& image, engine::Vec2 at, int radius, Pred pred) {
        int n = 0;
        for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
            for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height) n += pred(image.pixel(x, y));
        return n;
    }
    int copies_of(const std::string& name) const {
        int n = 0;
        for (engine::SceneObject* r : world->roots()) n += r->name() == name + "(Clone)";
        return n;
    }

    std::unique_ptr<engine::testing::World> world;
    std::unique_ptr<app::test::OffscreenView> screen;
};

// Strong red and fair green with limited blue: a warm yellow passes, white does not.
bool tracer(engine::Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.55f; }

TEST_F(HeliScreens, HillsGunshipsFireOnTheLauncherFromTheirFightZones) {
    world->load_scene_now("stage3");
    world->step_seconds(10);
    engine::SceneObject& gunship = world->object("heliGunship1");
    look_at(gunship.transform().position());
    world->step();
    const engine::render::Image image = shoot(std::getenv("SEPAR_KEEP_SHOTS") ? "stage3_fight.png" : nullptr);
    // Taken after the step, since the gunship may have moved since look_at() aimed at it.
    const engine::Vec2 at = on_screen(gunship.transform().position());
    // Stops here if the turn failed, as the samples below would then miss the gunship.
    ASSERT_NEAR(at.x, kWidth / 2, 40);
    // The gunship stands out from the sky just above it.
    const engine::Color sky = image.pixel(static_cast<int>(at.x), static_cast<int>(at.y) - 60);
    // The three channel differences are summed: 0.06 in each (0.18) counts as different, 0.04 in
    // each (0.12) does not.
    const auto unlike_sky = [&](engine::Color c) {
        return std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 0.15f;
    };
    EXPECT_GE(count(image, at, 16, unlike_sky), 30);
    // The patch around the sky sample must be uniform, or the count above would be measured
    // against hull or hillside.
    EXPECT_EQ(count(image, {at.x, at.y - 60}, 6, unlike_sky), 0);
    // Its rounds are on their way in, drawn as tracers where they fly.
    int tracers = 0, seen = 0;
    for (engine::SceneObject* r : world->roots()) {
        if (r->name() != "HeliBullet(Clone)") continue;
        ++tracers;
        const engine::Vec2 p = on_screen(r->transform().position());
        // A round counts once, however many of its pixels match.
        if (p.x > 0 && p.x < kWidth && p.y > 0 && p.y < kHeight) seen += count(image, p, 3, tracer) > 0;
    }
    EXPECT_GE(tracers, 4);
    // Fewer than the rounds in flight, since some may be outside the view or hidden.
    EXPECT_GE(seen, 2);
}

TEST_F(HeliScreens, MountainsFlyViewShowsClimbAndDescendButtonsAndTheHeightLabel) {
    world->load_scene_now("stage12");
    world->step(10);
    engine::SceneObject& label = world->object("AltitudeLabel");
    EXPECT_EQ(shared::text_of(&label), "110");
    world->tap("Btn_UP_Altitude");
    world->step_seconds(1);
    const float height = world->object("ShooterTankPowerFire").transform().position().y;
    EXPECT_GT(height, 125);
    // Comparing only the first two characters accepts any label from 130 to 139, so the exact
    // climb in one second doesn't matter.
    EXPECT_EQ(shared::text_of(&label).substr(0, 2), "13");
    const engine::render::Image image = shoot(std::getenv("SEPAR_KEEP_SHOTS") ? "stage12_fly.png" : nullptr);
    // Both buttons drawn where a thumb finds them, left of the fire buttons, and the label above.
    for (const char* name : {"Btn_UP_Altitude", "Btn_Down_Altitude", "AltitudeLabel"}) {
        SCOPED_TRACE(name);
        const engine::Rect r = world->object(name).get_component<engine::RectTransform>()->world_rect();
        EXPECT_GT(r.center().x, kWidth / 2);
        // Out of a possible 3, so the channels must average above 0.8.
        const auto light = [](engine::Color c) { return c.r + c.g + c.b > 2.4f; };  // the lettering
        EXPECT_GE(count(image, r.center(), 12, light), 8);
    }
    world->tap("Btn_Down_Altitude");
    world->step_seconds(1);
    // Compared with the height after the climb, not with a fixed number.
    EXPECT_LT(world->object("ShooterTankPowerFire").transform().position().y, height);
}

}  // namespace
