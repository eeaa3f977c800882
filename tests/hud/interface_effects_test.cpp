// The menus' interface pieces: the light streak, the right-hand column, the click beep,
// stage captions, owned-unlock badges, the frame-rate label, press animations, removal
// when an animation has played out and screen-sized camera targets.
#include "engine/input/input.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "hud/CheckAnimation.h"
#include "hud/FPS_GUI.h"
#include "hud/GlobalButtonBeep.h"
#include "hud/Purchased_Item_dialog.h"
#include "hud/RightButtonAligner.h"
#include "hud/ShineImageSweep.h"
#include "hud/button_effects.h"
#include "hud/getButtonCaption.h"
#include "hud/render_targets.h"
#include "hud_fixture.h"
#include "platform/RtlText.h"

namespace hud::test {
namespace {

using Kind = engine::AudioEventKind;

class InterfaceEffects : public HudTest {
protected:
    InterfaceEffects() { input().set_screen_size(1280, 720); }
    engine::Input& input() { return *world.service<engine::Input>(); }
    engine::SceneObject& canvas() {
        engine::SceneObject& c = world.create("Canvas");
        world.add<engine::Canvas>(c);
        return c;
    }
    engine::SceneObject& ui(const char* name, engine::SceneObject& parent, engine::Vec2 size) {
        engine::SceneObject& o = world.create(name, &parent);
        world.add<engine::RectTransform>(o).size_delta = size;
        return o;
    }
};

// A 200 x 100 streak travels 180 units in 0.15 s at 1200 a second, lit only in the middle
// half of its path (45 to 135), brightest at the centre; then it waits and sweeps again.
TEST_F(InterfaceEffects, TheStreakCrossesItsPathLitOnlyInTheMiddleHalf) {
    world.load_objects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Shine", "components": [
          {"type": "RectTransform", "anchored_position": [10, 0], "size_delta": [200, 100]},
          {"type": "Image", "color": [0.9, 0.8, 0.7, 1]},
          {"type": "ShineImageSweep", "direction": [3, 0], "repeatDelay": 0.5}]}]}])");
    engine::SceneObject& streak = world.object("Shine");
    auto& image = *streak.get_component<engine::Image>();
    engine::RectTransform& rt = *streak.get_component<engine::RectTransform>();
    float lit_from = 1e9f, lit_to = -1e9f, brightest = 0, first_x = 1e9f, last_x = -1e9f;
    int frames = 0;
    for (; frames < 30; ++frames) {
        world.step(1, 0.005f);
        const float along = rt.anchored_position.x - 10 + 90;  // 0 at the start of the path
        first_x = std::min(first_x, along);
        last_x = std::max(last_x, along);
        if (image.color.a > 0) {
            lit_from = std::min(lit_from, along), lit_to = std::max(lit_to, along);
            brightest = std::max(brightest, image.color.a);
        }
        if (along >= 180) break;
    }
    EXPECT_NEAR(frames * 0.005f, 0.15f, 0.011f);
    EXPECT_NEAR(first_x, 6, 0.5f) << "one step of 6 units in";
    EXPECT_FLOAT_EQ(last_x, 180);
    EXPECT_NEAR(lit_from, 48, 3.1f);
    EXPECT_NEAR(lit_to, 132, 3.1f);
    EXPECT_NEAR(brightest, 0.8f, 0.001f);
    EXPECT_FLOAT_EQ(image.color.r, 0.9f) << "only its alpha changes";
    world.step(2, 0.005f);
    EXPECT_EQ(image.color.a, 0) << "dark at the end";
    world.step_seconds(0.45f);
    EXPECT_FLOAT_EQ(rt.anchored_position.x, 100) << "waiting at the end before the next sweep";
    world.step_seconds(0.1f);
    EXPECT_LT(rt.anchored_position.x, 100) << "and sweeping again";

    streak.set_active(false);
    EXPECT_EQ(image.color.a, 0);
}

// Four buttons 100 high with a margin of 50 on a 1000-high canvas are 500 / 3 apart; one
// button sits at the top margin; the column's parent is placed so that they all show.
TEST_F(InterfaceEffects, TheRightColumnSpreadsItsButtonsFromTheTopMarginToTheBottomOne) {
    input().set_screen_size(1000, 1000);
    engine::SceneObject& c = canvas();
    c.get_component<engine::Canvas>()->reference_resolution = {1000, 1000};
    engine::SceneObject& column = ui("Column", c, {0, 0});
    auto& aligner = world.add<RightButtonAligner>(column);
    struct Case {
        size_t buttons;
        std::vector<float> y;
    };
    for (const Case& k : {Case{4, {-50, -316.67f, -583.33f, -850}}, Case{1, {-50}}}) {
        SCOPED_TRACE(k.buttons);
        aligner.buttons.clear();
        for (size_t i = 0; i < k.buttons; ++i)
            aligner.buttons.emplace_back(&world.add<engine::RectTransform>(world.create("B", &column)));
        aligner.on_start();
        for (size_t i = 0; i < k.buttons; ++i) {
            const engine::RectTransform& b = *aligner.buttons[i].get();
            EXPECT_NEAR(b.anchored_position.y, k.y[i], 0.01f);
            EXPECT_EQ(b.anchored_position.x, 150);
            EXPECT_EQ(b.pivot, engine::Vec2(1, 1));
            EXPECT_EQ(b.anchor_min, engine::Vec2(1, 1));
        }
    }
}

TEST_F(InterfaceEffects, TheMainMenusSideColumnStandsInsideTheScreenEvenlySpread) {
    for (const engine::Vec2 screen : {engine::Vec2(1280, 720), engine::Vec2(2400, 1080)}) {
        SCOPED_TRACE(screen.x);
        input().set_screen_size(static_cast<int>(screen.x), static_cast<int>(screen.y));
        world.load_scene_now("MY_UI");
        world.step();
        std::vector<engine::Rect> rects;
        for (const char* b : {"Btn_start", "Btn_Stages", "Btn_rahnama", "Btn_sazandegan", "Btn_about_us", "Btn_quit"})
            rects.push_back(world.object(b).get_component<engine::RectTransform>()->world_rect());
        const float scale = screen.x / 1280;
        EXPECT_NEAR(rects.front().y, 130 * scale, 1);
        EXPECT_NEAR(rects.back().y_max(), screen.y - 130 * scale, 1);
        for (const engine::Rect& r : rects) {
            EXPECT_NEAR(r.x_max(), screen.x - 150 * scale, 1) << "150 in from the right edge";
            EXPECT_GT(r.x, screen.x / 2);
        }
        EXPECT_NEAR(rects[2].y - rects[1].y, rects[1].y - rects[0].y, 0.5f);
    }
}

// Every click the event system delivers beeps with the scene's first beep; the listener and
// its source are made once and kept through a scene load; no beep, source or clip: silent.
TEST_F(InterfaceEffects, EveryDeliveredClickBeepsOnceWithTheScenesBeep) {
    add_clip("beep", 0.05f);
    add_clip("other", 0.05f);
    world.load_scene_now("MY_UI");
    world.object("ButtonBeep").get_component<GlobalButtonBeep>()->beepSound = "beep";
    world.step();
    world.tap("Btn_rate");
    world.tap("Title");  // not a control: no click
    EXPECT_EQ(audio_out().events(Kind::Play, "beep").size(), 1u);

    world.load_scene_now("stages_UI");
    world.object("ButtonBeep").get_component<GlobalButtonBeep>()->beepSound = "other";
    world.step();
    EXPECT_NE(world.find("GlobalClickListener"), nullptr);
    world.tap("Btn_next");
    EXPECT_EQ(audio_out().events(Kind::Play, "other").size(), 1u);
    EXPECT_EQ(audio_out().events(Kind::Play, "beep").size(), 1u);
    std::vector<EventTriggerListener*> listeners;
    world.find_components(listeners);
    EXPECT_EQ(listeners.size(), 1u);

    // A scene without a beep (or a beep without its clip) clicks in silence.
    audio_out().clear_events();
    world.object("ButtonBeep").get_component<GlobalButtonBeep>()->beepSound = engine::ClipRef();
    world.tap("Btn_next");
    world.remove(world.object("ButtonBeep"));
    world.step();
    world.tap("Btn_next");
    EXPECT_TRUE(audio_out().events(Kind::Play).empty());
}

TEST_F(InterfaceEffects, AStageButtonShowsItsNoteAsTheStageDescription) {
    world.load_scene_now("stage_list_9");
    world.step();
    world.tap("stage_1");
    const auto* description = world.object("StageDescription").get_component<platform::RtlText>();
    EXPECT_EQ(description->text(), "نگهبانی از پاسگاه مرزی");
    auto* caption = world.object("stage_2").get_component<getButtonCaption>();
    caption->setStageDescription();
    EXPECT_EQ(description->text(), "ستون تانک در دره");

    // Without "StageDescription" or a note nothing happens.
    world.object("StageDescription").set_active(false);
    caption->setStageDescription();
    engine::SceneObject& bare = world.create("Bare");
    auto& none = world.add<getButtonCaption>(bare);
    world.step();
    EXPECT_EQ(none.text, "");
}

// The badges show beside the stage list exactly for what the store says is owned, and the
// panel hides with the stage list.
TEST_F(InterfaceEffects, TheOwnedBadgesFollowTheStoreAndHideWithTheStageList) {
    world.store().set_string("IsFirstTime", "true");
    world.store().set_string("FullLife", "True");
    world.store().set_string("FullOption", "False");
    world.load_scene_now("StageBuy");
    world.step();
    EXPECT_TRUE(world.object("Purchased").active_self());
    EXPECT_NE(world.find("lifeBuy"), nullptr);
    EXPECT_EQ(world.find("openBuy"), nullptr);
    EXPECT_EQ(world.find("openDiamond"), nullptr);
    world.store().set_string("OpenAllStages", "True");
    world.step();
    EXPECT_NE(world.find("openBuy"), nullptr);
    world.tap("Btn_TabEquipment");
    world.step();
    EXPECT_EQ(world.find("Purchased"), nullptr);
    world.tap("Btn_TabStages");
    world.step();
    EXPECT_NE(world.find("Purchased"), nullptr);
}

TEST_F(InterfaceEffects, TheFrameRateIsMeasuredFourTimesASecondAndDrawnAsAWholeNumber) {
    engine::SceneObject& o = world.create("Fps");
    auto& fps = world.add<FPS_GUI>(o);
    world.step(20, 1.0f / 50);  // a measurement each quarter second: 13 frames in 0.26 s
    EXPECT_NEAR(fps.fps, 50, 0.5f);
    bool labelled = false;
    for (const auto& c : drawn())
        if (c.kind == engine::GuiDrawCommand::Kind::Label) {
            labelled = true;
            EXPECT_EQ(c.text, "50");
            EXPECT_EQ(c.rect, (engine::Rect{10, 10, 100, 20}));
        }
    EXPECT_TRUE(labelled);
    std::array<char, 32> out{};
    for (const auto& [value, shown] : std::vector<std::pair<float, std::string>>{
             {0.4f, "0"}, {59.5f, "60"}, {1234.4f, "1,234"}, {1234567, "1,234,567"}, {-1500, "-1,500"}, {1e30f, "-"}})
        EXPECT_EQ(FPS_GUI::format_n0(value, out), shown) << value;
    fps.updateRate = 0;  // a scene's 0 never divides
    world.step(5);
}

TEST_F(InterfaceEffects, APressFiresTheAnimatorsTriggerAndTheButtonBouncesBack) {
    world.load_scene_now("stage_list_12");
    world.step();
    engine::SceneObject& b = world.object("stage_3");
    auto* press = b.get_component<ButtonPressAnimator>();
    ASSERT_NE(press, nullptr);
    press->Play();
    world.step_seconds(0.08f);
    EXPECT_LT(b.transform().local_scale().x, 0.95f);
    EXPECT_EQ(b.get_component<engine::Animator>()->current_state(), "Pressed");
    world.step_seconds(0.4f);
    EXPECT_FLOAT_EQ(b.transform().local_scale().x, 1);
    EXPECT_EQ(b.get_component<engine::Animator>()->current_state(), "Idle");

    engine::SceneObject& lone = world.create("Lone");
    world.add<ButtonPressAnimator>(lone).Play();  // no animator: nothing
}

// The state's time in loops is compared with its length in seconds: a one-second clip goes
// after one loop, a two-second clip only after more than two loops.
TEST_F(InterfaceEffects, AnEffectIsRemovedOnceItsLoopsExceedItsLengthInSeconds) {
    world.load_scene_now("stage_list_12");
    world.step();
    engine::SceneObject& b = world.object("stage_4");
    auto& check = world.add<CheckAnimation>(b);
    check.animator = engine::Ref<engine::Animator>(b.get_component<engine::Animator>());  // Idle: 1 s loops
    world.step_seconds(0.9f);
    EXPECT_NE(world.find("stage_4"), nullptr);
    world.step_seconds(0.2f);
    EXPECT_EQ(world.find("stage_4"), nullptr);

    engine::SceneObject& bare = world.create("NoAnimator");
    world.add<CheckAnimation>(bare);
    world.step(3);
    EXPECT_NE(world.find("NoAnimator"), nullptr);
}

TEST_F(InterfaceEffects, ASpecialCameraDrawsIntoATargetTheSizeOfTheScreen) {
    input().set_screen_size(1920, 1080);
    engine::SceneObject& o = world.create("SpecialCamera");
    auto& camera = world.add<engine::Camera>(o);
    auto& matcher = world.add<textureRendererSizeMatcher>(o);
    world.step();
    EXPECT_NE(matcher.rt, 0);
    EXPECT_EQ(camera.target_texture, matcher.rt);
    EXPECT_EQ(camera.target_width, 1920);
    EXPECT_EQ(camera.target_height, 1080);
}

}  // namespace
}  // namespace hud::test
