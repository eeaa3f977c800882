// A window that loses focus lifts every finger on the screen: the on-foot autoplay puts its
// fingers down again and still wins stage 8, instead of holding fingers that are gone.
#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay_foot.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/input_event.h"
#include "engine/testing/world.h"
#include "mission/stage.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace {

TEST(FootFocus, TheOnFootAutoplayPutsItsFingersBackAfterTheWindowLosesFocus) {
    engine::register_engine_components();
    game::register_all();
    auto world = std::make_unique<engine::testing::World>(game_assets());
    engine::install_headless(*world);
    engine::Input& input = *world->service<engine::Input>();
    input.set_screen_size(1280, 720);
    world->load_scene_now("stage8");
    world->step();
    app::AutoplayFoot player(*world, app::PlayInput::Touch);
    auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !player.finished(); ++i) {
            player.before_frame();
            world->step();
            player.after_frame();
            if (mission::stage_outcome(*world) != mission::Outcome::None) break;
        }
    };
    play(3);
    ASSERT_GT(input.touch_count(), 0);  // it walks and looks with fingers on the screen
    for (int k = 0; k < 3; ++k) {  // focus lost now and again, as a window under a busy desktop is
        const int before = input.touch_count();
        engine::render::InputEvent e{};
        e.type = engine::render::InputEvent::Type::FocusLost;
        input.push(e);
        play(0.5f);
        EXPECT_GE(input.touch_count(), before) << "its fingers are down again";
        play(3.5f);
    }
    play(80);
    EXPECT_EQ(mission::stage_outcome(*world), mission::Outcome::Won);
}

}  // namespace
