// Stage 1 as a player meets it: its fire buttons spend stock only for a shot that leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "shared/counter_text.h"
#include "missiles/KheibarShooter.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace missiles::test {
namespace {

class StageOneLaunch : public ::testing::Test {
protected:
    StageOneLaunch() : world_(make()), world(*world_) {
        engine::install_headless(world);
        world.store().set_string("FullOption", "False");
        world.store().set_string("FullLife", "False");
        world.store().set_int("kheibarshekan", 6);
        world.store().set_int("Missiles", 45);
        world.service<engine::Input>()->set_screen_size(1280, 720);
        world.load_scene_now("stage1");
        world.step(2);
    }
    static std::unique_ptr<engine::testing::World> make() {
        engine::register_engine_components();
        game::register_all();
        return std::make_unique<engine::testing::World>(game_assets());
    }
    // A tap on the button, as a player's finger gives it.
    void tap(const char* button) { world.tap(button); }
    int shown(const char* counter) { return shared::read_counter(&world.object(counter)).value_or(-1); }
    int copies_named(const std::string& prefix) const {
        int n = 0;
        for (engine::SceneObject* r : world.roots()) n += r->name().rfind(prefix, 0) == 0;
        return n;
    }

    std::unique_ptr<engine::testing::World> world_;
    engine::testing::World& world;
};

// Stage 1 has no Scud launcher below the player and no Khordad rail: their buttons, armed
// as a stage with those launchers arms them, fire nothing and spend nothing, on screen or
// in the store.
TEST_F(StageOneLaunch, PressesForLaunchersTheStageLacksSpendNothing) {
    struct Case {
        const char *button, *counter, *key;
    };
    world.store().set_int("Khordad", 7);
    world.load_scene_now("stage1");
    world.step(2);
    for (const Case c : {Case{"Btn_Scud", "Scud_number", "Missiles"}, Case{"Btn_Khordad", "Khordad_number", "Khordad"}}) {
        SCOPED_TRACE(c.button);
        const int before = shown(c.counter);
        ASSERT_GT(before, 0);
        const int stored = world.store().get_int(c.key);
        world.object(c.button).get_component<engine::Button>()->interactable = true;
        tap(c.button);
        EXPECT_EQ(shown(c.counter), before);
        EXPECT_EQ(world.store().get_int(c.key), stored);
    }
}

// A second Kheibar rail with no missile template: the press launches from the real rail
// and spends that one unit only.
TEST_F(StageOneLaunch, AKheibarRailWithNoMissileSpendsNothing) {
    world.add<KheibarShooter>(world.create("EmptyRail"));
    world.step();
    const int before = shown("Kheibar_number");
    ASSERT_GT(before, 1);
    tap("Btn_Kheibar");
    EXPECT_EQ(copies_named("Kheibar"), 1);
    EXPECT_EQ(shown("Kheibar_number"), before - 1);
    EXPECT_EQ(world.store().get_int("kheibarshekan"), before - 1);
}

}  // namespace
}  // namespace missiles::test
