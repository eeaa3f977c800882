/*
 * Scripted mouse and touch input is played against small interfaces loaded from JSON, and the
 * outcome is read back from the controls. Input set on the world takes effect at the next step,
 * which finds the control under the pointer and runs its click or change list. Those lists mostly
 * call ClickProbe, whose recorded strings show what ran and in what order, so a test that sets
 * input must step before it checks. The last parts cover how lists are loaded, copied and dumped,
 * and the hooks that hear clicks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "engine/ui/selectables.h"
#include "ui_test_world.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

// Back and Front overlap in the middle (Front on top); Disabled sits left, and the
// masked Window right with Peek reaching out above it.
constexpr const char* kMenu = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Probe", "components": [{"type": "ClickProbe"}]},
    {"name": "Door"},
    {"name": "Back", "components": [{"type": "RectTransform", "size_delta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "on_click": [{"target": "Canvas/Probe", "component": "ClickProbe", "op": "Note", "arg": "back"}]}]},
    {"name": "Front", "components": [{"type": "RectTransform", "size_delta": [100, 50]}, {"type": "Image"},
      {"type": "ClickProbe"},
      {"type": "Button", "on_click": [
        {"target": "Canvas/Probe", "component": "ClickProbe", "op": "Note", "arg": "front"},
        {"target": "Canvas/Probe", "op": "Count", "arg": 7},
        {"target": "Canvas/Door", "op": "SetActive", "arg": false}]}]},
    {"name": "Disabled", "components": [{"type": "RectTransform", "anchored_position": [-400, 0]}, {"type": "Image"},
      {"type": "Button", "interactable": false,
       "on_click": [{"target": "Canvas/Probe", "component": "ClickProbe", "op": "Note", "arg": "disabled"}]}]},
    {"name": "Window", "components": [{"type": "RectTransform", "anchored_position": [400, 0]}, {"type": "Image"},
      {"type": "Mask"}], "children": [
      {"name": "Peek", "components": [{"type": "RectTransform", "anchored_position": [0, 80]}, {"type": "Image"},
        {"type": "Button", "on_click": [{"target": "Canvas/Probe", "component": "ClickProbe", "op": "Note", "arg": "peek"}]}]}]}
  ]}
])";

// The test framework builds a new fixture for each test, so every test starts with a freshly
// loaded menu and an empty call record.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() { world.load_objects(kMenu); }
    UiWorld world;
    // This returns a reference to the probe's live list, not a snapshot, so calls made by later
    // clicks show up in it.
    const Calls& calls() { return world.at("Canvas/Probe").get_component<ClickProbe>()->calls; }
};

// Front's list has three entries but only two reach the probe; the third is seen through Door
// going inactive. The "count 7" entry names no component, so the operation is found on the target
// without one.
TEST_F(EventSystemTest, TheTopmostButtonIsClickedAndRunsItsClickListInOrder) {
    click(world, "Canvas/Front");
    EXPECT_EQ(calls(), (Calls{"note front", "count 7"}));
    EXPECT_FALSE(world.at("Canvas/Door").active_self());
    EXPECT_EQ(world.events().current_selected(), &world.at("Canvas/Front"));

    const auto& downs = world.at("Canvas/Front").get_component<ClickProbe>()->downs;
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].position, Vec2(640, 360));
    // A mouse press carries pointer id -1, which keeps it apart from touches such as finger 2 used
    // further down.
    EXPECT_EQ(downs[0].pointer_id, -1);

    // Back is 200 wide around x = 640 and so spans 540 to 740, while Front spans 590 to 690. At x
    // = 560 only Back is under the pointer.
    click_at(world, Vec2(560, 360));  // Back where Front does not cover it
    EXPECT_EQ(calls().back(), "note back");
    click_at(world, Vec2(100, 100));  // nothing there
    EXPECT_EQ(world.events().current_selected(), nullptr);
}

// Not being interactable stops the click but not the hit test. The pointer checks need a step
// after each move, because the answer belongs to the last frame processed.
TEST_F(EventSystemTest, ANonInteractableButtonIsNotClickedButStillCoversTheScreen) {
    click(world, "Canvas/Disabled");
    EXPECT_TRUE(calls().empty());
    world.input().move_mouse(world.screen_rect("Canvas/Disabled").center());
    world.step();
    EXPECT_TRUE(world.events().is_pointer_over_ui());
    world.input().move_mouse(Vec2(100, 100));
    world.step();
    EXPECT_FALSE(world.events().is_pointer_over_ui());
}

TEST_F(EventSystemTest, APartOutsideItsMaskIsNotHit) {
    click(world, "Canvas/Window/Peek");  // its centre is above the window
    EXPECT_TRUE(calls().empty());
    // Window is centred at y = 360 and Peek 80 higher at y = 280, so y = 320 is 40 from both
    // centres and lies inside both.
    click_at(world, Vec2(1040, 320));  // the part inside the window
    EXPECT_EQ(calls(), (Calls{"note peek"}));
}

TEST_F(EventSystemTest, AClickNeedsThePressAndReleaseOnTheSameButton) {
    struct Case {
        const char* name;
        bool touch;
        Vec2 release;
        bool cancel;
        // This counts strings on the probe, not clicks. One click on Front leaves 2, since its
        // SetActive entry records nothing, and a second click from the simulated mouse would make
        // it 4.
        size_t calls;
    };
    const Vec2 on(640, 360), off(100, 100);
    const Case cases[] = {
        {"mouse, released off", false, off, false, 0},
        {"touch, released on", true, on, false, 2},  // once: the simulated mouse is not a second click
        {"touch, released off", true, off, false, 0},
        {"touch, canceled", true, on, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so neither recorded calls nor a pointer still held down
        // can leak from one row into the next.
        UiWorld w;
        w.load_objects(kMenu);
        Input& in = w.input();
        if (c.touch) {
            in.touch_down(2, on);
        } else {
            in.move_mouse(on);
            in.press_mouse(0);
        }
        w.step();
        // The press must have its own step, or there would be no frame in which the button is seen
        // held.
        EXPECT_TRUE(w.at("Canvas/Front").get_component<Button>()->is_pressed());
        if (c.touch) {
            // The move and the release fall in the same frame, so the release has to be judged at
            // the new position and not where the touch began.
            in.touch_move(2, c.release);
            c.cancel ? in.touch_cancel(2) : in.touch_up(2);
        } else {
            in.move_mouse(c.release);
            in.release_mouse(0);
        }
        w.step();
        EXPECT_EQ(w.at("Canvas/Probe").get_component<ClickProbe>()->calls.size(), c.calls);
        EXPECT_FALSE(w.at("Canvas/Front").get_component<Button>()->is_pressed());
    }
}

// The mouse stays down throughout, so the second half also shows that the disabled colour wins
// over the pressed one. State colours go to tint, which leaves color as it was loaded.
TEST_F(EventSystemTest, AButtonsStateColourTintsItsGraphic) {
    auto* image = world.at("Canvas/Front").get_component<Image>();
    world.input().move_mouse(Vec2(640, 360));
    world.input().press_mouse(0);
    world.step();
    EXPECT_EQ(image->tint, world.at("Canvas/Front").get_component<Button>()->pressed_color);
    world.at("Canvas/Front").get_component<Button>()->interactable = false;
    world.step();
    EXPECT_EQ(image->tint, world.at("Canvas/Front").get_component<Button>()->disabled_color);
    EXPECT_EQ(image->color, Color{});  // the authored colour stays
}

// The Flag and Level entries give no "arg" and so receive the control's new value, while Easy's
// Note has a fixed one. Easy also leaves out "is_on" and starts switched on, so the group begins
// with one toggle on and one off.
constexpr const char* kSettings = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Probe", "components": [{"type": "ClickProbe"}]},
    {"name": "Group", "components": [{"type": "ToggleGroup"}]},
    {"name": "Sound", "components": [{"type": "RectTransform", "anchored_position": [-300, 0]}, {"type": "Image"},
      {"type": "Toggle", "is_on": false, "graphic": "Canvas/Sound/Check",
       "on_value_changed": [{"target": "Canvas/Probe", "component": "ClickProbe", "op": "Flag"}]}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Easy", "components": [{"type": "RectTransform", "anchored_position": [-300, 200]}, {"type": "Image"},
      {"type": "Toggle", "group": "Canvas/Group",
       "on_value_changed": [{"target": "Canvas/Probe", "component": "ClickProbe", "op": "Note", "arg": "easy"}]}]},
    {"name": "Hard", "components": [{"type": "RectTransform", "anchored_position": [-100, 200]}, {"type": "Image"},
      {"type": "Toggle", "group": "Canvas/Group", "is_on": false}]},
    {"name": "Volume", "components": [{"type": "RectTransform", "anchored_position": [200, 0], "size_delta": [200, 20]},
      {"type": "Image"},
      {"type": "Slider", "min_value": 0, "max_value": 10, "whole_numbers": true, "fill_rect": "Canvas/Volume/Fill",
       "on_value_changed": [{"target": "Canvas/Probe", "component": "ClickProbe", "op": "Level"}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
  ]}
])";

class UiControls : public ::testing::Test {
protected:
    UiControls() { world.load_objects(kSettings); }
    UiWorld world;
    const Calls& calls() { return world.at("Canvas/Probe").get_component<ClickProbe>()->calls; }
};

// Three changes are asked for but only two happen: the click turns Sound on, set_is_on(true) finds
// it on already, and the last click turns it off. The check mark's hidden flag follows is_on.
TEST_F(UiControls, AToggleRaisesItsChangeOnlyWhenItReallyChanges) {
    auto* sound = world.at("Canvas/Sound").get_component<Toggle>();
    auto* check = world.at("Canvas/Sound/Check").get_component<Image>();
    world.step();
    EXPECT_TRUE(check->hidden);
    click(world, "Canvas/Sound");
    EXPECT_TRUE(sound->is_on);
    EXPECT_FALSE(check->hidden);
    sound->set_is_on(true);  // no change, no call
    click(world, "Canvas/Sound");
    EXPECT_EQ(calls(), (Calls{"flag on", "flag off"}));
}

// Clicking Easy while it is the one that is on changes nothing, so it makes no call. Clicking Hard
// switches Easy off, and that raises Easy's own list, which accounts for the single note.
TEST_F(UiControls, TogglesInAGroupSwitchEachOtherOff) {
    auto* easy = world.at("Canvas/Easy").get_component<Toggle>();
    auto* hard = world.at("Canvas/Hard").get_component<Toggle>();
    click(world, "Canvas/Easy");  // on already, and the group keeps one on
    EXPECT_TRUE(easy->is_on);
    click(world, "Canvas/Hard");
    EXPECT_TRUE(hard->is_on);
    EXPECT_FALSE(easy->is_on);
    EXPECT_EQ(calls(), (Calls{"note easy"}));  // entries with an argument keep it
}

TEST_F(UiControls, ASliderTakesItsValueFromTheDrag) {
    auto* volume = world.at("Canvas/Volume").get_component<Slider>();
    const Rect r = world.screen_rect("Canvas/Volume");
    Input& in = world.input();
    // On a range of 0 to 10, 0.52 of the width is 5.2, which rounds to 5.
    in.move_mouse(Vec2(r.x + r.width * 0.52f, r.center().y));
    in.press_mouse(0);
    world.step();
    EXPECT_EQ(volume->value, 5);  // whole numbers
    // The pointer is now above the slider, but the drag that began on it goes on. 0.54 gives 5.4,
    // which still rounds to 5, so no further call is recorded.
    in.move_mouse(Vec2(r.x + r.width * 0.54f, r.y - 50));  // off the slider still drags
    world.step();
    // A pointer 100 past the right edge is held to the maximum of 10 instead of going beyond it.
    in.move_mouse(Vec2(r.x_max() + 100, r.center().y));
    world.step();
    EXPECT_EQ(volume->value, 10);
    in.release_mouse(0);
    world.step();
    EXPECT_EQ(calls(), (Calls{"level 5.000000", "level 10.000000"}));
    // The fill shows the value as a share of the range, 10 / 10, through its right anchor.
    EXPECT_FLOAT_EQ(world.at("Canvas/Volume/Fill").get_component<RectTransform>()->anchor_max.x, 1.0f);
}

TEST(UiClickLists, CopiesPointIntoTheCopyAndFilesAreReadStrictly) {
    UiWorld world;
    auto roots = world.load_objects(R"([{"name": "Row", "components": [
        {"type": "Button", "on_click": [{"target": "Row/Label", "op": "SetActive", "arg": {"object": "Row/Label"}}]}],
        "children": [{"name": "Label"}]}])");
    // The entry refers to Label twice, as target and as argument. Both must lead to the copy's own
    // Label, or clicking the copied row would switch the original's child.
    Ref<SceneObject> copy = world.instantiate(roots[0]->ref());
    const ClickEntry& entry = copy->get_component<Button>()->on_click.at(0);
    EXPECT_EQ(entry.target.get(), copy->transform().find("Label"));
    EXPECT_EQ(std::get<Ref<SceneObject>>(entry.arg).get(), copy->transform().find("Label"));
    // Dumping has to turn the resolved references back into paths, so that the entry comes out
    // equal to the one that was loaded.
    const auto dumped = nlohmann::json::parse(world.dump())["objects"][0]["components"][0]["on_click"][0];
    EXPECT_EQ(dumped, nlohmann::json::parse(
                          R"({"target": "Row/Label", "op": "SetActive", "arg": {"object": "Row/Label"}})"));

    // Each row is one faulty click entry and a piece of the text its error must contain.
    struct Bad {
        const char* entry;
        const char* message;
    };
    const Bad bad[] = {
        {R"(["Note"])", "expected a click entry"},
        {R"({"op": "Note", "when": 1})", "unknown key \"when\""},
        {R"({"target": "Probe"})", "needs an \"op\""},
        {R"({"target": "Probe", "component": "Nope", "op": "Note"})", "unknown component type \"Nope\""},
        {R"({"target": "Probe", "component": "ClickProbe", "op": "Jump"})", "ClickProbe has no operation \"Jump\""},
        {R"({"target": "Probe", "op": 3})", "\"op\": expected a string"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.entry);
        // The entry is spliced in as the only one on B, the second root after Probe. That is why
        // each error must point to /1/components/0/on_click/0.
        const std::string json = std::string(R"([{"name": "Probe", "components": [{"type": "ClickProbe"}]},
            {"name": "B", "components": [{"type": "Button", "on_click": [)") + b.entry + "]}]}]";
        try {
            world.load_objects(json, "menu.json");
            // This is reached only when the load accepts the faulty entry. An exception of another
            // type is not caught here and fails the test by itself.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(b.message), std::string::npos) << what;
            EXPECT_NE(what.find("menu.json: /1/components/0/on_click/0"), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The click hook hears each click delivered, after the control's own list, and nothing
// else: not a press on a control that cannot be clicked, nor one released off it.
TEST_F(EventSystemTest, ClickHooksHearEveryDeliveredClickAndNothingElse) {
    std::vector<std::string> heard;
    const int id = world.events().add_click_hook([&](SceneObject& o) { heard.push_back(o.name()); });
    click(world, "Canvas/Front");
    click(world, "Canvas/Disabled");
    click_at(world, Vec2(100, 100));
    click_at(world, Vec2(560, 360));  // Back
    // Four clicks are made but two are heard: Disabled takes no click, and there is nothing at
    // (100, 100).
    EXPECT_EQ(heard, (std::vector<std::string>{"Front", "Back"}));
    // The three calls are Front's two strings and Back's one.
    EXPECT_EQ(calls().size(), 3u) << "the click lists ran first";

    // A hook may remove itself (and another) while it is told; removed hooks hear no more.
    int second = 0;
    // The variable is declared before the hook is added because the lambda captures it by
    // reference and reads its id only when called. The next click reaches the first hook, then
    // this one, which removes both, so the click after that adds nothing.
    second = world.events().add_click_hook([&](SceneObject&) {
        heard.push_back("second");
        world.events().remove_click_hook(second);
        world.events().remove_click_hook(id);
    });
    click(world, "Canvas/Front");
    click(world, "Canvas/Front");
    EXPECT_EQ(heard, (std::vector<std::string>{"Front", "Back", "Front", "second"}));
}

}  // namespace
}  // namespace engine::test
