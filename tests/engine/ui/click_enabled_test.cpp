// A click list switching components on and off by their enabled flag.
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/ui/selectables.h"
#include "ui_test_world.h"

namespace engine::test {
namespace {

// Hint sits 300 units to the side of Show, so the two do not overlap, and its Image starts
// disabled for the first entry to have something to change.
constexpr const char* kPanel = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hint", "components": [{"type": "RectTransform", "anchored_position": [300, 0]},
                                    {"type": "Image", "enabled": false}]},
    {"name": "Show", "components": [{"type": "RectTransform", "size_delta": [100, 50]}, {"type": "Image"},
      {"type": "Button", "on_click": [
        {"target": "Canvas/Hint", "component": "Image", "op": "enabled", "arg": true},
        {"target": "Canvas/Show", "component": "Button", "op": "enabled", "arg": false}]}]}
  ]}
])";

// One click runs both entries, the second of which disables the very Button whose list is running.
// Show's Image shares that object and must stay enabled.
TEST(ClickListEnabled, SwitchesTheNamedComponentOnAndOff) {
    UiWorld world;
    world.load_objects(kPanel);
    world.step();
    click(world, "Canvas/Show");
    EXPECT_TRUE(world.at("Canvas/Hint").get_component<Image>()->enabled());
    EXPECT_FALSE(world.at("Canvas/Show").get_component<Button>()->enabled());
    EXPECT_TRUE(world.at("Canvas/Show").get_component<Image>()->enabled()) << "only the named component";
}

// The op reads "enable", one letter short of the accepted "enabled", and the load itself has to
// throw, before any click.
TEST(ClickListEnabled, AnOperationNoTypeHasStillFailsTheLoad) {
    UiWorld world;
    EXPECT_THROW(world.load_objects(R"([{"name": "B", "components": [{"type": "Button", "on_click": [
        {"target": "B", "component": "Image", "op": "enable", "arg": true}]}]}])"),
                 LoadError);
}

}  // namespace
}  // namespace engine::test
