// The stage frame as a stage instances it (the frame's test scene): its weapon buttons
// reach the stage's own launchers, lock and cool-down rings.
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "hud_fixture.h"
#include "missiles/TargetLock.h"
#include "missiles/newHomingKheibarShekan.h"
#include "platform/RtlText.h"

namespace hud::test {
namespace {

class StageFrame : public HudTest {
protected:
    StageFrame() {
        world.store().set_string("FullOption", "False");
        world.store().set_int("kheibarshekan", 3);
        world.store().set_int("KheibarSpeedBar", 5);  // a one-second ring
        world.service<engine::Input>()->set_screen_size(1280, 720);
        world.load_scene_now("hud_test");
        world.step(12);  // one search of the lock
    }
    // A tap on the button, as a player's finger gives it.
    void tap(const char* button) { world.tap(button); }
    std::string shown(const char* counter) {
        return world.object(counter).get_component<platform::RtlText>()->text();
    }
    engine::SceneObject& ring_of(const char* button) {
        return *world.object(button).transform().find(std::string(button) + "Cooldown");
    }
};

TEST_F(StageFrame, TheKheibarButtonFiresFromThePlayersRailAtTheLockAndCoolsDown) {
    const engine::SceneObject* lock =
        world.object("RadarShower").get_component<missiles::TargetLock>()->target_to_be_destroyed.get();
    ASSERT_NE(lock, nullptr) << "the lock searches through the player's camera";
    tap("Btn_Kheibar");
    EXPECT_EQ(shown("Kheibar_number"), "2");
    engine::SceneObject* missile = world.find("Kheibar1");
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->get_component<missiles::newHomingKheibarShekan>()->target.get(), lock);

    auto& button = *world.object("Btn_Kheibar").get_component<engine::Button>();
    EXPECT_TRUE(ring_of("Btn_Kheibar").active_self());
    EXPECT_FALSE(button.interactable);
    tap("Btn_Kheibar");  // locked: nothing is spent
    EXPECT_EQ(shown("Kheibar_number"), "2");
    world.step_seconds(1.1f);
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(ring_of("Btn_Kheibar").active_self());
}

// The test scene has no Scud launcher, drone or Khordad rail: their buttons spend nothing.
TEST_F(StageFrame, ButtonsOfLaunchersTheStageLacksStayLocked) {
    const char* const unarmed[][2] = {{"Btn_Scud", "Scud_number"}, {"Btn_Drone", "drone_number"},
                                      {"Btn_Khordad", "Khordad_number"}};
    world.object("Scud_number").get_component<platform::RtlText>()->set_number(4);
    world.object("drone_number").get_component<platform::RtlText>()->set_number(4);
    world.object("Khordad_number").get_component<platform::RtlText>()->set_number(4);
    for (const auto& [button, counter] : unarmed) {
        tap(button);
        EXPECT_EQ(shown(counter), "4") << button;
        EXPECT_FALSE(ring_of(button).active_self()) << button;
    }
}

// A stage on the clock shows its countdown under the elapsed time, not over it, on a
// phone's wide screen as on the usual one.
class StageFrameCountdown : public HudTest {};

TEST_F(StageFrameCountdown, SitsUnderTheElapsedClockOnEveryScreenWidth) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(w);
        world.service<engine::Input>()->set_screen_size(w, h);
        world.load_scene_now("stage14");
        world.step();
        const engine::Rect clock = world.object("StatusTimer").get_component<engine::RectTransform>()->world_rect();
        const engine::Rect count = world.object("Countdown").get_component<engine::RectTransform>()->world_rect();
        const engine::Rect both = engine::intersect(clock, count);
        EXPECT_TRUE(both.width <= 0 || both.height <= 0) << "over the clock";
        EXPECT_GT(count.center().x, clock.x);
        EXPECT_LT(count.center().x, clock.x_max());
        EXPECT_GT(count.y, clock.y);
    }
}

}  // namespace
}  // namespace hud::test
