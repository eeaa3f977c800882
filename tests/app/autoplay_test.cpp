// The autoplay: its steering through a real joystick, its lead, and stage 1 played end to
// end through the screen with the mouse and with touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

#include "app/aim.h"
#include "app/autoplay_hands.h"
#include "controls/JoystickCircle.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/store.h"
#include "engine/testing/world.h"

#include "game_assets.h"
#include "run_separ.h"

namespace game {
void register_all();
}

namespace {

// What the game printed.
std::string run_separ(const std::string& args, const std::string& wrapper = "") {
    return app::test::run_separ(args, wrapper).out;
}

// The closed loop as the autoplay runs it, through a joystick that only a finger or the
// mouse moves, with the carriers as stage 1 has them (the gun yaws inside the turret,
// which pitches: turned away, the pitch fades and reverses) or the other way round.
TEST(AutoplaySteering, TheKnobTurnsTheViewOntoThePointAndSettles) {
    struct Case {
        engine::Vec3 point;
        float zoom;
        app::PlayInput hand;
        bool yaw_inside = true;
    };
    const Case cases[] = {
        {{30, 5, 60}, 1, app::PlayInput::Mouse},            // right and up
        {{-40, -8, 50}, 1, app::PlayInput::Touch},          // left and down
        {{10, 2, 80}, 0.5f, app::PlayInput::Mouse},         // zoomed in: half the gain
        {{-5, 20, 40}, 2, app::PlayInput::Touch},           // a steep climb, zoomed out
        {{0, -10, -50}, 1, app::PlayInput::Mouse},          // behind and below
        {{-60, 30, -20}, 1, app::PlayInput::Touch, false},  // the turret yaws, the gun pitches
    };
    engine::register_engine_components();
    game::register_all();
    for (const Case& c : cases) {
        engine::testing::World world(game_assets());
        engine::install_headless(world);
        engine::Input& input = *world.service<engine::Input>();
        input.set_screen_size(1280, 720);
        const std::string yaw = c.yaw_inside ? "Turret/Gun" : "Turret", pitch = c.yaw_inside ? "Turret" : "Turret/Gun";
        world.load_objects(R"([{"name": "Turret", "children": [{"name": "Gun", "children": [{"name": "Eye"}]}]},
            {"name": "JoySickCirShower", "components": [{"type": "JoystickCircle", "RotateXobject": ")" + yaw +
                           R"(", "RotateYobject": ")" + pitch + R"(", "Allow_move_JoyStick": true}]}])");
        world.object("JoySickCirShower").get_component<controls::JoystickCircle>()->zoom_factor = c.zoom;
        const engine::Transform& eye = world.object("Eye").transform();
        const engine::Transform& gun = world.object("Gun").transform();
        const engine::Transform& turret = world.object("Turret").transform();
        const engine::Transform& yaw_carrier = c.yaw_inside ? gun : turret;
        const engine::Transform& pitch_carrier = c.yaw_inside ? turret : gun;
        app::Hands hands(input, c.hand);
        const app::Stick stick = app::stick_on_screen(1280, 720, c.zoom);
        float worst_late = 0;
        for (int frame = 0; frame < 480; ++frame) {  // the turn about takes 5 s at full pull
            hands.new_frame();
            const app::AimError e = app::aim_error(eye, c.point);
            if (frame >= 420) worst_late = std::max(worst_late, e.size());
            const app::StickResponse r = app::stick_response(eye, c.point, yaw_carrier, pitch_carrier);
            hands.steer(stick.base, app::knob_offset(e, {}, engine::testing::World::frame_time, stick, r));
            world.step();
        }
        EXPECT_LT(worst_late, 0.1f) << c.point.x << "," << c.point.y << "," << c.point.z << " zoom " << c.zoom;
    }
}

TEST(AutoplaySteering, LeadMeetsTheTargetWhereTheRoundCanCatchIt) {
    struct Case {
        engine::Vec3 position, velocity;
        float speed;
        bool catches;
    };
    const engine::Vec3 muzzle{0, 0, 0};
    const Case cases[] = {
        {{0, 0, 100}, {0, 0, 0}, 200, true},      // still: the target itself
        {{0, 0, 100}, {30, 0, 0}, 200, true},     // crossing
        {{50, 40, 120}, {-20, 0, -15}, 200, true},  // closing and crossing
        {{0, 0, 100}, {0, 0, 250}, 200, false},   // running away faster than the round
    };
    for (const Case& c : cases) {
        const engine::Vec3 aim = app::lead_point(muzzle, c.position, c.velocity, c.speed);
        if (!c.catches) {
            EXPECT_EQ(aim, c.position);
            continue;
        }
        const float t = glm::length(aim - muzzle) / c.speed;  // the round's flight to the aim point
        EXPECT_NEAR(glm::length(c.position + c.velocity * t - aim), 0, 1e-3f) << c.velocity.x;
    }
}

class Autoplay : public ::testing::Test {
protected:
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("separ-autoplay-" + std::to_string(getpid()));
    void TearDown() override { std::filesystem::remove_all(data); }
    std::unique_ptr<engine::Store> store() const { return engine::Store::open(data / "settings.db"); }
    std::string play_stage_one(const std::string& how) const {
        return run_separ("--headless --scene stage1 " + how + " --seconds 300 --seed 7 --data-dir " + data.string());
    }
};

// A first-run player opens the stage list first (its first start fills the stock), so
// the gun and the Kheibar have rounds beside the rockets; the stock spent is what the
// fire buttons took.
TEST_F(Autoplay, WinsStageOneWithTheMouseAsAFirstRunPlayerAndUnlocksStageTwo) {
    run_separ("--headless --scene StageBuy --frames 2 --data-dir " + data.string());
    const char* stocks[] = {"Rockets", "kheibarshekan", "Bullets"};
    int before[3] = {};
    {
        const std::unique_ptr<engine::Store> s = store();
        ASSERT_TRUE(s);
        for (int i = 0; i < 3; ++i) before[i] = s->get_int(stocks[i]);
    }
    const std::string out = play_stage_one("--autoplay");
    EXPECT_NE(out.find("outcome: won"), std::string::npos) << out;
    EXPECT_EQ(out.find("targets destroyed: 0/"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: StageBuy"), std::string::npos) << out;
    const std::unique_ptr<engine::Store> s = store();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_string("stage2"), "UnLocked");
    for (int i = 0; i < 3; ++i) EXPECT_LT(s->get_int(stocks[i]), before[i]) << stocks[i] << "\n" << out;
}

// From a fresh store there are only the rockets the stage start grants.
TEST_F(Autoplay, WinsStageOneWithTouch) {
    const std::string out = play_stage_one("--autoplay=touch");
    EXPECT_NE(out.find("outcome: won"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: StageBuy"), std::string::npos) << out;
    const std::unique_ptr<engine::Store> s = store();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_string("stage2"), "UnLocked");
}

// In a window the autoplay's input goes in with the window's own events. A few seconds
// only: enough to see targets fall, not the whole stage. The window is not of the default
// size: the screen-centre lock measures the screen when the stage starts, so the game must
// know the window's size before then. (The display libraries keep allocations to the end,
// which a leak checker would report as ours.)
TEST_F(Autoplay, PlaysInAWindowThroughTheSameInput) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // A display server started under a loaded machine is now and then not reached in time
    // (the game then says no display was found): a second and third try get one.
    std::string out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::remove_all(data);
        out = run_separ("--scene stage1 --autoplay --seconds 3 --seed 7 --size 960x540 --data-dir " + data.string(),
                        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x720x24' ");
        if (out.find("no display was found") == std::string::npos) break;
    }
    if (out.find("no display was found") != std::string::npos) GTEST_SKIP() << "no window: " << out;
    EXPECT_NE(out.find("targets destroyed: "), std::string::npos) << out;
    EXPECT_EQ(out.find("targets destroyed: 0/"), std::string::npos) << out;
}

}  // namespace
