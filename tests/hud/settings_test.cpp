// The settings screen as the player meets it ("GraphicSetting"): the quality toggles and
// their stored choice, the level list, the volume slider, the vibration switch, the caption
// and the panel fitted to the safe area; the stored choice applied where a scene starts.
#include <array>
#include <optional>

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/render/scene/quality.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"
#include "hud/GraphicSetting.h"
#include "hud/SetQualityGraphic.h"
#include "hud/VibrateSetting.h"
#include "hud_fixture.h"
#include "platform/device.h"

namespace hud::test {
namespace {

// The toggles from the highest level down, as the screen lists them.
constexpr std::array<const char*, 6> kToggles = {"GVerybala", "GAli", "GBala", "Gmotavaset", "GPaeen", "GVeryPaeen"};
constexpr engine::Color kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

class Settings : public HudTest {
protected:
    Settings() { input().set_screen_size(1280, 720); }
    engine::Input& input() { return *world.service<engine::Input>(); }
    void open(std::optional<std::string> stored) {
        if (stored) world.store().set_string("Quality", *stored);
        world.load_scene_now("GraphicSetting");
        world.step(2);
    }
    void tap(engine::Vec2 at) {
        input().move_mouse(at);
        input().press_mouse(0);
        world.step();
        input().release_mouse(0);
        world.step();
    }
    engine::Rect rect_of(const char* name) {
        return world.object(name).get_component<engine::RectTransform>()->world_rect();
    }
    void tap(const char* name) { tap(rect_of(name).center()); }
    engine::Toggle& toggle(const char* name) { return *world.object(name).get_component<engine::Toggle>(); }
    engine::Color label(const char* name) {
        return world.object(name).get_component_in_children<engine::Text>()->color;
    }
    int quality() { return engine::quality_settings(world).level(); }
    // The toggles whose labels show green.
    std::vector<std::string> green() {
        std::vector<std::string> out;
        for (const char* t : kToggles)
            if (label(t) == kGreen) out.emplace_back(t);
        return out;
    }
};

TEST_F(Settings, TheStoredLevelShowsTickedAndGreenAndIsApplied) {
    struct Case {
        std::optional<std::string> stored;
        int level;                 // after the screen's start (2: left as it was)
        const char* ticked_green;  // nullptr: none
    };
    const Case cases[] = {{"Ali", 4, "GAli"},
                          {"Very_paeen", 0, "GVeryPaeen"},
                          {"Very_bala", 5, "GVerybala"},
                          {"ali", 2, nullptr},  // stored values are matched exactly
                          {"Medium", 2, nullptr},
                          {std::nullopt, 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        world.store().delete_all();
        engine::quality_settings(world).set_level(2);
        open(c.stored);
        EXPECT_EQ(quality(), c.level);
        EXPECT_EQ(world.store().get_string("Quality"), c.stored.value_or(""));
        const std::vector<std::string> expected = c.ticked_green ? std::vector<std::string>{c.ticked_green}
                                                                 : std::vector<std::string>{};
        EXPECT_EQ(green(), expected);
        for (const char* t : kToggles) {
            SCOPED_TRACE(t);
            EXPECT_EQ(toggle(t).is_on, c.ticked_green && std::string(t) == c.ticked_green);
        }
    }
}

TEST_F(Settings, TickingBalaStoresItSetsLevelThreeAndOnlyItsLabelIsGreen) {
    open("Ali");
    tap("GBala");
    EXPECT_EQ(world.store().get_string("Quality"), "bala");
    EXPECT_EQ(quality(), 3);
    EXPECT_EQ(green(), std::vector<std::string>{"GBala"});
    for (const char* t : kToggles) EXPECT_EQ(toggle(t).is_on, std::string(t) == "GBala") << t;
    for (const char* t : kToggles)
        if (std::string(t) != "GBala") {
            EXPECT_EQ(label(t), kWhite) << t;
        }
    // Unticking it again chooses nothing: the level and the stored value stay.
    tap("GBala");
    EXPECT_FALSE(toggle("GBala").is_on);
    EXPECT_EQ(world.store().get_string("Quality"), "bala");
    EXPECT_EQ(quality(), 3);
}

// With Checked_Tick_Ali true the other toggles come on too, but quietly: their own choices
// do not run, so the level stored is the one chosen and not the last of a cascade.
TEST_F(Settings, AChoiceSetsTheOtherTogglesWithoutRunningTheirChoices) {
    open(std::nullopt);
    world.object("Settings").get_component<GraphicSetting>()->Checked_Tick_Ali = true;
    tap("Gmotavaset");
    EXPECT_EQ(world.store().get_string("Quality"), "motavaset");
    EXPECT_EQ(quality(), 2);
    EXPECT_EQ(green(), std::vector<std::string>{"Gmotavaset"});
    for (const char* t : kToggles) EXPECT_TRUE(toggle(t).is_on) << t;
}

TEST_F(Settings, TheLevelListSetsALevelAtOnceWithoutStoringIt) {
    open("Paeen");
    ASSERT_EQ(quality(), 1);
    // The list's fourth button ("High"), 150x34 at the top left, 38 pixels apart.
    tap(engine::Vec2(85, 10 + 3 * 38 + 17));
    EXPECT_EQ(quality(), 3);
    EXPECT_EQ(world.store().get_string("Quality"), "Paeen");
    EXPECT_EQ(engine::quality_settings(world).name(), "High");
}

TEST_F(Settings, TheSliderShowsAndSetsTheListenerVolume) {
    engine::AudioListenerComponent::set_volume(world, 0.6f);
    open(std::nullopt);
    engine::Slider& slider = *world.object("VolumeSlider").get_component<engine::Slider>();
    EXPECT_FLOAT_EQ(slider.value, 0.6f);
    const engine::Rect r = rect_of("VolumeSlider");
    tap(engine::Vec2(r.x + 0.3f * r.width, r.center().y));
    EXPECT_NEAR(slider.value, 0.3f, 1e-3);
    EXPECT_NEAR(engine::AudioListenerComponent::volume(world), 0.3f, 1e-3);
    slider.set_value(0.85f);
    EXPECT_FLOAT_EQ(engine::AudioListenerComponent::volume(world), 0.85f);
}

TEST_F(Settings, TheVibrationSwitchShowsTheRunsChoiceAndChangesIt) {
    VibrateSetting::VibrateAllowed(world) = false;
    open(std::nullopt);  // the scene has the switch ticked
    EXPECT_FALSE(toggle("Vibrate").is_on);
    EXPECT_FALSE(VibrateSetting::VibrateAllowed(world));
    tap("Vibrate");
    EXPECT_TRUE(toggle("Vibrate").is_on);
    EXPECT_TRUE(VibrateSetting::VibrateAllowed(world));
    tap("Vibrate");
    EXPECT_FALSE(VibrateSetting::VibrateAllowed(world));
    // The choice lasts the run, over scene loads.
    world.load_scene_now("MY_UI");
    world.step();
    EXPECT_FALSE(VibrateSetting::VibrateAllowed(world));
}

TEST_F(Settings, TheCaptionCrawlsRightTwentyUnitsASecond) {
    open(std::nullopt);
    auto* caption = world.object("Caption").get_component<engine::RectTransform>();
    const float x = caption->anchored_position.x;
    world.step_seconds(2);
    EXPECT_NEAR(caption->anchored_position.x - x, 40, 0.5f);
}

TEST_F(Settings, OnAScreenWithANotchThePanelKeepsOutOfIt) {
    struct Case {
        const char* what;
        engine::Rect safe;  // pixels from the top left
        engine::Vec2 min, max;
    };
    const Case cases[] = {{"notch on the left", {120, 0, 2280, 1080}, {0.05f, 0}, {1, 1}},
                          {"notch and corners", {120, 0, 2160, 1080}, {0.05f, 0}, {0.95f, 1}},
                          {"no notch", {0, 0, 2400, 1080}, {0, 0}, {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input().set_screen_size(2400, 1080);
        input().set_safe_area(c.safe);
        open(std::nullopt);
        auto* panel = world.object("Panel").get_component<engine::RectTransform>();
        EXPECT_NEAR(panel->anchor_min.x, c.min.x, 1e-5);
        EXPECT_NEAR(panel->anchor_min.y, c.min.y, 1e-5);
        EXPECT_NEAR(panel->anchor_max.x, c.max.x, 1e-5);
        EXPECT_NEAR(panel->anchor_max.y, c.max.y, 1e-5);
        const engine::Rect shown = panel->world_rect();
        EXPECT_NEAR(shown.x, c.safe.x, 0.5f);
        EXPECT_NEAR(shown.x_max(), c.safe.x_max(), 0.5f);
        // Every toggle sits inside it.
        for (const char* t : kToggles) EXPECT_GE(rect_of(t).x, c.safe.x) << t;
        EXPECT_LE(rect_of("GVerybala").x_max(), c.safe.x_max());
    }
}

// The scenes that start play apply the stored choice: the lowest level first, then the
// stored one.
TEST_F(Settings, SetQualityGraphicAppliesTheStoredLevelOverTheLowest) {
    struct Case {
        const char* stored;
        int level;
    };
    for (const Case c : {Case{"Ali", 4}, Case{"Very_paeen", 0}, Case{"motavaset", 2}, Case{"Ultra", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.stored);
        engine::quality_settings(world).set_level(3);
        world.store().set_string("Quality", c.stored);
        world.add<SetQualityGraphic>(world.create("Quality"));
        world.step();
        EXPECT_EQ(quality(), c.level);
    }
}

TEST_F(Settings, StartUpAndTheStageFrameApplyTheStoredLevelAndAStageKeepsTheScreenAwake) {
    world.store().set_string("IsFirstTime", "true");  // not a first run: that resets the store
    world.store().set_string("Quality", "Ali");
    world.load_scene_now("Startup");
    world.step();
    EXPECT_EQ(quality(), 4);

    world.store().set_string("Quality", "Paeen");
    world.load_scene_now("hud_test");
    world.step();
    EXPECT_EQ(quality(), 1);
    EXPECT_TRUE(platform::device(world).screen_kept_on());
    world.load_scene_now("MY_UI");
    world.step();
    EXPECT_FALSE(platform::device(world).screen_kept_on()) << "the screen sleeps again in the menus";
}

}  // namespace
}  // namespace hud::test
