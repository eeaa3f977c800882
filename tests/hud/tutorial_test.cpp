// Stage 1's tutorial as the player meets it: help hidden at start, a welcome that pauses the
// game, four steps typed with sound and passed by their continue buttons, then play resumes.
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "hud/coments_level_demo.h"
#include "hud_fixture.h"
#include "platform/RtlText.h"

namespace hud::test {
namespace {

// The fixture loads stage1 at 1280 by 720 and runs one frame, so the tests begin with the stage
// started. Its helpers find pieces by name beneath the "Tutorial" object and judge them by whether
// their component is enabled, not by whether their object is active.
class Tutorial : public HudTest {
protected:
    Tutorial() {
        world.service<engine::Input>()->set_screen_size(1280, 720);
        world.load_scene_now("stage1");
        world.step();
    }
    // The name must exist beneath "Tutorial", because the result of find is dereferenced directly.
    engine::SceneObject& in_help(const std::string& name) {
        return *world.object("Tutorial").transform().find(name);
    }
    bool image_shown(const std::string& name) { return in_help(name).get_component<engine::Image>()->enabled(); }
    platform::RtlText& text(const std::string& name) { return *in_help(name).get_component<platform::RtlText>(); }
    void tap(engine::SceneObject& o) { world.tap(o); }
    // Help pieces shown now.
    int shown() {
        int n = 0;
        for (std::string_view name : coments_level_demo::kImages) n += image_shown(std::string(name));
        for (std::string_view name : coments_level_demo::kTexts) n += text(std::string(name)).enabled();
        return n;
    }
};

TEST_F(Tutorial, FourTypedStepsInThePauseThenPlayGoesOn) {
    EXPECT_EQ(shown(), 0) << "all 22 pieces hidden at start";
    world.step_seconds(2.2f);
    engine::SceneObject* start = world.find("Btn_StartTutorial");
    ASSERT_NE(start, nullptr) << "the welcome and its button come after two seconds";
    tap(*start);
    EXPECT_EQ(world.time().scale(), 0) << "the tutorial pause";
    EXPECT_FALSE(world.find("TutorialWelcome"));

    const int pieces[] = {4, 7, 4, 7};  // images and texts of each step, its continue with them: 22
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // The steps count from 1 to match the names Text_edame1 to Text_edame4, while the array
        // counts from 0.
        EXPECT_EQ(shown(), pieces[n - 1]);
        platform::RtlText& next = text("Text_edame" + std::to_string(n));
        EXPECT_TRUE(next.enabled());
        world.step_seconds(0.05f);
        // size() counts bytes: the finished "ادامه" is five letters of two bytes, 10 in all, so a
        // value below 10 means the text is still cut short.
        EXPECT_LT(next.text().size(), 10u) << "typed, not shown at once";
        world.step_seconds(3);  // typed on in the pause
        EXPECT_EQ(next.text(), n == 4 ? "شروع نبرد" : "ادامه");
        // This tap ends step n and brings on the next; the piece count at the top of the next pass
        // checks it. The fourth tap ends the tutorial, which the lines after the loop check.
        tap(next.object());
    }
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(world.time().scale(), 1);
    EXPECT_GE(audio_out().events(engine::AudioEventKind::Play, "type_key").size(), 18u) << "each of the 17 texts and the welcome typed with sound";
}

TEST_F(Tutorial, NoHelpTextRunsOverAButtonOfTheHeadUpDisplay) {
    const char* buttons[] = {"Btn_Pause", "Btn_Zoom", "Btn_Gun", "Btn_Rocket", "Btn_Kheibar", "Btn_Khordad", "Btn_Scud",
                             "Btn_Drone"};
    for (std::string_view name : coments_level_demo::kTexts) {
        // The layout is measured while the help is still hidden, so all the texts can be checked
        // without playing the steps.
        const engine::Rect help = in_help(std::string(name)).get_component<engine::RectTransform>()->world_rect();
        for (const char* button : buttons) {
            const engine::Rect b = world.object(button).get_component<engine::RectTransform>()->world_rect();
            const engine::Rect both = engine::intersect(help, b);
            // One side without overlap is enough, and rectangles that only touch give a zero width
            // or height and pass.
            EXPECT_TRUE(both.width <= 0 || both.height <= 0) << name << " over " << button;
        }
    }
}

TEST_F(Tutorial, ThePauseMenuOpenedOverTheWelcomeTakesItsClicks) {
    world.step_seconds(2.2f);
    ASSERT_NE(world.find("Btn_StartTutorial"), nullptr);
    tap(world.object("Btn_Pause"));
    EXPECT_EQ(world.time().scale(), 0);
    tap(world.object("Btn_Continue"));  // where the welcome panel lies too
    // The scale tells the two buttons apart: had the welcome's button taken the tap, the tutorial
    // pause would have kept it at 0.
    EXPECT_EQ(world.time().scale(), 1) << "the menu's continue button, not the welcome under it";
    EXPECT_FALSE(world.object("Canvas_Pause").get_component<engine::Canvas>()->enabled());
}

TEST_F(Tutorial, TheJoystickStaysDrawnUnderTheStepThatPointsAtIt) {
    world.step_seconds(2.2f);
    tap(world.object("Btn_StartTutorial"));
    // No time passes between these taps, so a continue button must work before its text is typed
    // out.
    tap(in_help("Text_edame1"));
    tap(in_help("Text_edame2"));  // the aiming step
    ASSERT_TRUE(image_shown("Help_JoyStick_Demo"));
    world.step();
    const engine::Rect mark = in_help("Help_JoyStick_Demo").get_component<engine::RectTransform>()->world_rect();
    // A texture counts by its centre, so one that merely overlaps the edge of the mark is left
    // out.
    int inside = 0;
    for (const engine::GuiDrawCommand& c : drawn())
        inside += c.kind == engine::GuiDrawCommand::Kind::Texture && mark.contains(c.rect.center());
    EXPECT_EQ(inside, 2) << "the joystick's base and knob under the highlight";
}

TEST_F(Tutorial, IgnoredItLeavesTheStagePlaying) {
    // Five seconds is well past the welcome's arrival at two: the pause comes from tapping its
    // button, not from the welcome appearing.
    world.step_seconds(5);
    EXPECT_EQ(world.time().scale(), 1);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(world.find("TutorialWelcome"));
}

}  // namespace
}  // namespace hud::test
