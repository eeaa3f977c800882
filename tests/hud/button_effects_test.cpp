// The menus' button effects: the glow's triangle wave and the soft press.
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "hud/button_effects.h"
#include "hud_fixture.h"

namespace hud::test {
namespace {

class ButtonEffects : public HudTest {};

TEST_F(ButtonEffects, TheGlowBrightensUpToItsMaximumThreeTimesASecond) {
    engine::SceneObject& b = world.create("Button");
    auto& image = world.add<engine::Image>(b);
    image.color = {0.2f, 0.3f, 0.4f, 0.8f};
    world.add<ButtonGlowPulse>(b);
    struct Sample {
        double at;   // seconds of game time
        float glow;  // added to each of red, green and blue
    };
    // Period 2 / 6 s: up to 0.35 at a sixth of a second, back to 0 at a third.
    for (const Sample s : {Sample{1.0 / 12, 0.175f}, Sample{1.0 / 6, 0.35f}, Sample{0.25, 0.175f},
                           Sample{1.0 / 3, 0}, Sample{0.5, 0.35f}}) {
        SCOPED_TRACE(s.at);
        world.step_seconds(static_cast<float>(s.at - world.time().time()));
        const float g = image.color.r - 0.2f;
        EXPECT_NEAR(g, s.glow, 0.03f);
        EXPECT_NEAR(image.color.g - 0.3f, g, 1e-5);
        EXPECT_NEAR(image.color.a, 0.8f, 1e-6) << "its alpha stays";
    }
}

TEST_F(ButtonEffects, APressGrowsTheButtonAndBringsItBackInAThirdOfASecond) {
    engine::SceneObject& b = world.create("Button");
    b.transform().set_local_scale(engine::Vec3(2));
    auto& press = world.add<SoftScalePressRepeat>(b);
    world.step();
    press.Play();
    world.step_seconds(1.0f / 6);
    EXPECT_NEAR(b.transform().local_scale().x, 2.3f, 0.03f);
    world.step_seconds(1.0f / 6 + 0.02f);
    EXPECT_FLOAT_EQ(b.transform().local_scale().x, 2);
    EXPECT_FALSE(press.playing);

    // Quick presses restart from the rest scale: the button never stays larger.
    for (int i = 0; i < 5; ++i) {
        press.Play();
        world.step_seconds(0.12f);
    }
    world.step_seconds(0.5f);
    EXPECT_FLOAT_EQ(b.transform().local_scale().x, 2);
}

// On the main menu every button glows and a press on one grows it.
TEST_F(ButtonEffects, TheMainMenusButtonsGlowAndGrowWhenPressed) {
    world.service<engine::Input>()->set_screen_size(1280, 720);
    world.store().set_string("IsFirstTime", "true");
    world.load_scene_now("MY_UI");
    world.step();
    engine::SceneObject& button = world.object("Btn_rate");
    EXPECT_NE(button.get_component<ButtonGlowPulse>(), nullptr);
    auto& input = *world.service<engine::Input>();
    input.move_mouse(button.get_component<engine::RectTransform>()->world_rect().center());
    input.press_mouse(0);
    world.step_seconds(0.15f);
    EXPECT_GT(button.transform().local_scale().x, 1.1f);
    input.release_mouse(0);
    world.step_seconds(0.3f);
    EXPECT_FLOAT_EQ(button.transform().local_scale().x, 1);
}

}  // namespace
}  // namespace hud::test
