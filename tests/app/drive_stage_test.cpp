// Stage 11, the minefield, as the player meets it: the drive pad moves the hull and the view
// rides on it, a minefield ends the stage once, the last marker leaves it unwon, the clock
// runs out; and the drive view with its pad as it is drawn.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include <unistd.h>

#include "app/autoplay_drive.h"
#include "damage/EnemyHealth.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "mission/stage.h"
#include "shared/counter_text.h"

#include "game_assets.h"
#include "offscreen_view.h"

namespace game {
void register_all();
}

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class DriveStage : public ::testing::Test {
protected:
    DriveStage() {
        engine::register_engine_components();
        game::register_all();
        world = std::make_unique<engine::testing::World>(game_assets());
        engine::install_headless(*world);
        world->service<engine::Input>()->set_screen_size(kWidth, kHeight);
        world->load_scene_now("stage11");
        world->step();
    }
    engine::SceneObject& object(const char* name) { return world->object(name); }
    engine::SceneObject& hull() { return object("ShooterTankPowerFire"); }
    bool image_on(const char* name) { return object(name).get_component<engine::Image>()->enabled(); }
    float heading(const engine::SceneObject& o) const {
        const engine::Vec3 f = o.transform().forward();
        return std::atan2(f.x, f.z) * engine::kRad2Deg;
    }
    // Puts the hull at `place`, on the ground where it stands.
    void drive_into(const engine::SceneObject& place) {
        engine::Vec3 at = place.transform().position();
        at.y = hull().transform().position().y;
        hull().transform().set_position(at);
    }
    // Scene names are matched without letter case, as loads are.
    bool left_for(std::string name) const {
        std::string now = world->scene_name();
        for (std::string* s : {&name, &now})
            for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return now == name;
    }
    int blasts() const {
        int n = 0;
        for (const engine::SceneObject* r : world->roots()) n += r->name() == "Blast(Clone)";
        return n;
    }

    std::unique_ptr<engine::testing::World> world;
};

TEST_F(DriveStage, ThePadDrivesAndTurnsTheHullAndTheViewRidesOnIt) {
    const engine::Vec3 start = hull().transform().position();
    world->tap("Btn_Forward");
    world->step_seconds(2);
    EXPECT_NEAR(hull().transform().position().z - start.z, 20, 0.6f);  // 10 units a second, north
    world->tap("Btn_Left");
    world->step_seconds(1);
    EXPECT_NEAR(heading(hull()), -45, 2);  // 45 degrees a second to the left
    world->tap("Btn_Stop");
    world->step();
    const engine::Vec3 stopped = hull().transform().position();
    world->step_seconds(1);
    EXPECT_EQ(hull().transform().position(), stopped);
    // The view root stands on the hull with its heading; the camera sits on its turret.
    const engine::SceneObject& view = object("PlayerView");
    EXPECT_LT(glm::length(view.transform().position() - stopped), 1e-3f);
    EXPECT_NEAR(heading(view), heading(hull()), 0.01f);
    EXPECT_NEAR(heading(object("Camera")), heading(hull()), 0.01f);
    EXPECT_EQ(object("Camera").transform().parent()->name(), "Gun");
}

// Standing among the gun lines, a player without the bought protection is hit and loses life.
TEST_F(DriveStage, TheGunLinesFireBack) {
    world->store().set_string("FullLife", "False");
    world->store().set_string("FullOption", "False");
    const std::optional<int> before = shared::read_counter_in_children(&object("Life"));
    ASSERT_TRUE(before);
    drive_into(object("Target__2"));
    world->step_seconds(30);
    const std::optional<int> after = shared::read_counter_in_children(&object("Life"));
    ASSERT_TRUE(after);
    EXPECT_LT(*after, *before);
}

TEST_F(DriveStage, AMinefieldBlowsUpOnceAndFailsTheStage) {
    drive_into(object("meidane_Min"));
    world->step_seconds(1.5f);
    EXPECT_EQ(blasts(), 1);
    EXPECT_FALSE(image_on("Failed_Mission"));
    world->step_seconds(1);  // 2 s after: the failure shows
    EXPECT_TRUE(image_on("Failed_Mission"));
    EXPECT_FALSE(image_on("Passed_Mission"));
    EXPECT_EQ(world->scene_name(), "stage11");
    world->step_seconds(3);
    EXPECT_TRUE(left_for("Stages_UI"));
    EXPECT_FALSE(world->store().has_key("stage12"));
}

TEST_F(DriveStage, OnlyTheLastDestinationLeavesAndWithoutTheUnlock) {
    for (const char* marker : {"Target__1", "Target__4"}) {
        drive_into(object(marker));
        world->step_seconds(0.5f);
        EXPECT_EQ(world->scene_name(), "stage11") << marker;
    }
    drive_into(object("Target__5"));
    world->step_seconds(0.2f);
    EXPECT_TRUE(left_for("Stages_UI"));
    EXPECT_FALSE(world->store().has_key("stage12"));
}

TEST_F(DriveStage, TheCountdownRunsOutAndLoses) {
    world->step_seconds(299);
    EXPECT_FALSE(image_on("Failed_Mission"));
    world->step_seconds(2);
    EXPECT_TRUE(image_on("Failed_Mission"));
    world->step_seconds(2.5f);
    EXPECT_TRUE(left_for("Stages_UI"));
    EXPECT_FALSE(world->store().has_key("stage12"));
}

// With every target parked out of reach in the far hills, the drive autoplay goes through
// each marker in turn round all four minefields and waits short of the last one; once the
// stage is won (enough targets gone) it drives in before the results take the pad away, and
// the win still unlocks the next stage.
TEST_F(DriveStage, TheAutoplayDrivesRoundTheMinefieldsAndEntersTheLastMarkerOnlyAfterTheWin) {
    std::vector<damage::EnemyHealth*> targets;
    world->find_components(targets);
    ASSERT_EQ(targets.size(), 18u);
    for (damage::EnemyHealth* t : targets) t->transform().set_position({190, 30, 605});
    app::AutoplayDrive player(*world, app::PlayInput::Mouse);
    float nearest[5] = {1e9f, 1e9f, 1e9f, 1e9f, 1e9f};
    auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && world->scene_name() == "stage11"; ++i) {
            player.before_frame();
            world->step();
            player.after_frame();
            if (world->scene_name() != "stage11") break;
            for (int m = 0; m < 5; ++m) {
                const std::string name = "Target__" + std::to_string(m + 1);
                nearest[m] = std::min(nearest[m], glm::length(object(name.c_str()).transform().position() -
                                                              hull().transform().position()));
            }
        }
    };
    play(150);
    EXPECT_EQ(mission::stage_outcome(*world), mission::Outcome::None);  // no minefield, no last marker
    for (int m = 0; m < 4; ++m) EXPECT_LT(nearest[m], 3.0f) << "Target__" << m + 1;
    EXPECT_GT(nearest[4], 9.0f);  // short of its volume: a hull's length and more
    EXPECT_LT(nearest[4], 20.0f);
    for (size_t i = 0; i < 8; ++i) world->remove(targets[i]->object());  // 10 left: the win
    play(3);  // the win is found within a second; 2 s later the results take the pad away
    EXPECT_EQ(mission::stage_outcome(*world), mission::Outcome::Won);
    EXPECT_EQ(world->scene_name(), "stage11");
    EXPECT_LT(nearest[4], 4.0f) << "in the last marker";
    play(10);
    EXPECT_EQ(world->scene_name(), "StageBuy");  // the win's next scene, not the last marker's
    EXPECT_EQ(world->store().get_string("stage12"), "UnLocked");
}

// The view a driver sees: the five pad buttons drawn where their rects are (and gone with
// the pad), and driving on brings the first marker's yellow nearer and larger.
TEST_F(DriveStage, TheDriveViewWithItsPadAsDrawn) {
    app::test::OffscreenView screen(kWidth, kHeight);
    if (!screen.ready()) GTEST_SKIP() << "no offscreen OpenGL: " << screen.error();
    auto shoot = [&] { return screen.shoot(*world); };
    const engine::Color marker{0.95f, 0.78f, 0.1f, 1};
    auto yellow = [&](const engine::render::Image& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const engine::Color c = image.pixel(x, y);
                n += std::abs(c.r - marker.r) < 0.12f && std::abs(c.g - marker.g) < 0.12f && std::abs(c.b - marker.b) < 0.12f;
            }
        return n;
    };
    world->step(10);
    const engine::render::Image with_pad = shoot();
    engine::SceneObject& pad = object("DrivePad");
    pad.set_active(false);
    world->step();
    const engine::render::Image without_pad = shoot();
    pad.set_active(true);
    for (const char* name : {"Btn_Forward", "Btn_Backward", "Btn_Left", "Btn_Right", "Btn_Stop"}) {
        SCOPED_TRACE(name);
        const engine::Rect r = object(name).get_component<engine::RectTransform>()->world_rect();
        EXPECT_GT(r.x, kWidth / 2.0f);  // the right half: the left belongs to the joystick
        int differ = 0, all = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x, ++all) {
                const engine::Color a = with_pad.pixel(x, y), b = without_pad.pixel(x, y);
                differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
            }
        EXPECT_GT(differ, all / 2);
    }
    const int far = yellow(with_pad);
    world->tap("Btn_Forward");
    world->step_seconds(7.5f);  // 75 units on, 25 short of the marker; the stage's opening fade is over
    const engine::render::Image nearer = shoot();
    EXPECT_GT(yellow(nearer), 4 * std::max(far, 10));
    // For a look at it: the view 25 units short of the first marker.
    std::string error;
    engine::render::write_png(::testing::TempDir() + "stage11_drive_view-" + std::to_string(::getpid()) + ".png", nearer,
                              error);
}

}  // namespace
