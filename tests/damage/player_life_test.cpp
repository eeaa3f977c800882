// The player's life, its loss, the target health bars and health pickups.
#include "../mission/stage_fixture.h"
#include "damage/BloodOv.h"
#include "damage/HealthPickup.h"
#include "damage/LifeBar.h"
#include "damage/PlayerDamage.h"
#include "engine/gui/gui.h"
#include "engine/render/scene/camera.h"
#include "infantry/CameraKick.h"
#include "mission/TotalWeaponeFired.h"
#include "mission/stage.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace damage::test {
namespace {

using mission::test::StageTest;
using mission::test::TempAssets;

class LifePlayer : public StageTest {
protected:
    // The asset folder must exist before the base class is built, which is why it comes from a
    // static function and not from a member.
    LifePlayer() : StageTest(assets().path()) { world.load_scene_now("stage3"); }
    static TempAssets& assets() {
        // The stage itself plus the two scenes it can lead to: StageBuy_Final after a loss and
        // stages_UI after a win. Built once and shared by the tests of this fixture.
        static TempAssets a({"stage3", "StageBuy_Final", "stages_UI"});
        return a;
    }
    // The default place is far from the player, so such a shell acts through contact alone. Tests
    // of a near burst pass a distance of 3.
    PlayerDamage& enemy_shell(const std::string& name, engine::Vec3 at = {0, 0, 100}) {
        engine::SceneObject& o = world.create(name);
        o.transform().set_position(at);
        return world.add<PlayerDamage>(o);
    }
    // A null leaves the key out of the store, which is a different case from storing "False".
    void flags(const char* full_life, const char* full_option) {
        if (full_life) world.store().set_string("FullLife", full_life);
        if (full_option) world.store().set_string("FullOption", full_option);
    }
};

TEST_F(LifePlayer, TerrainHitsTakeLifeOnlyWhenBothFlagsReadFalse) {
    struct Case {
        const char* full_life;
        const char* full_option;
        const char* shell;
        int lost;
    };
    // Life is lost only when both stored texts are exactly "False": an unset key or "false"
    // protects the player just as "True" does. The shell's name sets the loss, 100 for Bomb2 and
    // 10 for Shell.
    const Case cases[] = {{"False", "False", "Bomb2", 100}, {"False", "False", "Shell", 10},
                          {"True", "False", "Bomb2", 0},    {"False", "True", "Shell", 0},
                          {nullptr, nullptr, "Bomb2", 0},   {"false", "False", "Shell", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shell) + " " + (c.full_life ? c.full_life : "-") + "/" +
                     (c.full_option ? c.full_option : "-"));
        // Clears the flags of the case before, since a null in flags() would otherwise leave the
        // old value standing.
        world.store().delete_all();
        flags(c.full_life, c.full_option);
        load_frame();
        world.step();
        engine::SceneObject& ground = world.create("Terrain_1");
        enemy_shell(c.shell).contact(ground);
        EXPECT_EQ(life(), std::to_string(1000 - c.lost));
        // The frame holds the life text. Removing it lets the next case load a new one that starts
        // at 1000 again, and the step finishes the removal first.
        world.remove(world.object("StageFrame"));
        world.remove(ground);
        world.step();
    }
}

TEST_F(LifePlayer, ANearShellHurtsOnceAndBursts) {
    flags("False", "False");
    load_frame();
    engine::SceneObject& player = world.create("Tank");
    player.set_tag("Player");
    auto blast = effect_template("Blast");
    // Three units from the player, with no contact call: being near is enough to burst.
    PlayerDamage& shell = enemy_shell("Shell", {0, 0, 3});
    shell.Damage = 30;
    shell.missile_explosion_effect = blast;
    // Watches the shell without keeping it alive. It turns empty once the shell is gone, where the
    // plain reference would dangle.
    engine::Ref<PlayerDamage> shell_ref(&shell);
    world.step();
    EXPECT_EQ(life(), "970");
    EXPECT_FALSE(shell_ref) << "the shell goes at the end of the frame it burst";
    EXPECT_EQ(copies_of("Blast"), 1);
    // A second frame shows that the burst does not repeat: life stays at 970.
    world.step();
    EXPECT_EQ(world.find("Shell"), nullptr);
    EXPECT_EQ(life(), "970");
}

TEST_F(LifePlayer, LosingTheLifeFailsTheStageAndLoadsTheEquipmentScreenAfterEightSeconds) {
    load_frame();
    targets(12);
    // Two objects with a fired-count component, which the results show as two shots.
    world.add<mission::RocketCounter>(world.create("rocket"));
    world.add<mission::RocketCounter>(world.create("rocket"));
    world.step();
    for (int i = 0; i < 3; ++i) {
        auto* h = world.object("Target" + std::to_string(i)).get_component<EnemyHealth>();
        h->destroyer_tag = "ScudTag";
        h->ApplyDamage();
    }
    world.step();
    // Life is written straight into the text, below zero. The watcher must take any value at or
    // under 0 as lost, not just 0 itself.
    shared::write_counter_in_children(&world.object("Life"), -20);
    world.step();
    EXPECT_TRUE(canvas_on("Canvas_Emtiazat"));
    EXPECT_TRUE(image_on("Failed_Mission"));
    EXPECT_FALSE(image_on("Passed_Mission"));
    EXPECT_FALSE(canvas_on("CanvasButton"));
    EXPECT_EQ(text("TedadTajhizat"), "12");
    EXPECT_EQ(text("TedadMonhademShodeh"), "3");
    EXPECT_EQ(text("TedadGluleha"), "2");
    // Destroyed targets per shot as a percentage: 3 * 100 / 2 = 150, so it can pass 100.
    EXPECT_EQ(text("Darsad_Ok"), "150");
    EXPECT_EQ(text("Emtiaz_Result"), "300");
    // The eight seconds run in game time. At half speed they take 16 seconds of stepping, so the
    // stage is still there after 15.9 and gone after 16.2.
    world.time().set_scale(0.5f);
    world.step_seconds(15.9f);
    EXPECT_EQ(world.scene_name(), "stage3");
    world.step_seconds(0.3f);
    EXPECT_EQ(world.scene_name(), "StageBuy_Final");
    // The slowed time must not carry over into the next scene.
    EXPECT_EQ(world.time().scale(), 1.0f);
}

// A hit bigger than the life left shows 0, never a negative life, and fails the stage;
// targets that came into play after the start (spawned or switched on) are counted, so
// the destroyed count is what the player destroyed.
TEST_F(LifePlayer, ABigHitLeavesZeroLifeAndTheResultsCountTargetsThatCameLater) {
    flags("False", "False");
    load_frame();
    targets(12);
    engine::SceneObject& waiting = world.create("Waiting");
    // Inactive during the first step, so a count taken at the start alone would miss it. It is
    // switched on later.
    waiting.set_active(false);
    waiting.set_tag("Enemy");
    world.add<EnemyHealth>(waiting).health = 100;
    world.add<LifeBar>(waiting);
    engine::SceneObject& player = world.create("Tank");
    player.set_tag("Player");
    world.step();
    target("Spawned1");
    engine::SceneObject& spawned = target("Spawned2");
    waiting.set_active(true);
    world.step();
    auto* h = spawned.get_component<EnemyHealth>();
    h->destroyer_tag = "ScudTag";
    h->ApplyDamage();
    world.step();
    // 1015 against a life of 1000 would leave -15, and the text must show 0 instead.
    enemy_shell("Shell", {0, 0, 3}).Damage = 1015;
    world.step(2);  // the hit, then the life watcher's look
    EXPECT_EQ(life(), "0");
    ASSERT_TRUE(image_on("Failed_Mission"));
    // 12 from the start, two spawned and one switched on make 15. Spawned2 is the one destroyed,
    // and it still counts towards the total.
    EXPECT_EQ(text("TedadTajhizat"), "15");
    EXPECT_EQ(text("TedadMonhademShodeh"), "1");
}

TEST_F(LifePlayer, TheWayOutDoesNotDependOnTheResultsScreen) {
    // No stage frame is loaded, so there are no result canvases: just a life text and the watcher.
    // The change of scene must still come, after eight seconds.
    engine::SceneObject& life = world.create("Life");
    // Starts above 0 and is seen that way for one step, so the loss comes from the change that
    // follows.
    world.add<platform::RtlText>(world.create("LifeText", &life)).set_text("5");
    world.add<BloodOv>(world.create("Blood"));
    world.step();
    shared::write_counter_in_children(&life, 0);
    world.step_seconds(8.1f);
    EXPECT_EQ(world.scene_name(), "StageBuy_Final");
}

TEST_F(LifePlayer, ALifeTextThatIsNotANumberDecidesNothing) {
    load_frame();
    targets(20);
    world.step();
    shared::write_counter_in_children(&world.object("Life"), 0);
    // Replaces the 0 before any step runs, so the watcher never sees a lost life. The nine seconds
    // then pass the eight a loss would take.
    world.object("LifeText").get_component<platform::RtlText>()->set_text("—");
    world.step_seconds(9.0f);
    EXPECT_FALSE(canvas_on("Canvas_Emtiazat"));
    EXPECT_EQ(world.scene_name(), "stage3");
}

TEST_F(LifePlayer, AWonStageIsNotLostAfterwards) {
    load_frame();
    // Three targets are few enough for the stage to be won at once, where the other tests use 12
    // or 20 to keep it open.
    targets(3);
    world.step_seconds(1.0f);  // the win is decided at once
    // The life runs out after the win is decided, and the earlier result must hold.
    shared::write_counter_in_children(&world.object("Life"), 0);
    world.step_seconds(1.5f);
    EXPECT_TRUE(image_on("Passed_Mission"));
    EXPECT_FALSE(image_on("Failed_Mission"));
    world.step_seconds(7.0f);
    EXPECT_EQ(world.scene_name(), "stages_UI");  // the template's Next_Level, not StageBuy_Final
}

// ---------------------------------------------------------------- health bars

class LifeBarDraw : public StageTest {
protected:
    LifeBarDraw() {
        // Puts the camera at the origin, so a target at (0, 0, 10) is in the middle of the screen
        // and one at z = -10 is behind it.
        load_frame(R"({"Main Camera": {"position": [0, 0, 0]}})");
        input().set_screen_size(1280, 720);
    }
    // Holds the commands of the last frame, so a change shows here after the next step.
    const std::vector<engine::GuiDrawCommand>& drawn() { return world.service<engine::GuiSystem>()->draw_list(); }
    LifeBar& bar_at(engine::Vec3 at, int health = 100) {
        engine::SceneObject& o = target("Tank", health, "Enemy", at);
        auto& bar = *o.get_component<LifeBar>();
        bar.description = "تانک";
        return bar;
    }
};

TEST_F(LifeBarDraw, TheBarShowsTheShareLeftAndTheLostShareOnTheRight) {
    LifeBar& bar = bar_at({0, 0, 10});
    world.step();
    auto* health = bar.object().get_component<EnemyHealth>();
    // Set after a first step, so the bar already has 100 as the maximum and 25 reads as a quarter.
    health->health = 25;
    world.step();
    ASSERT_TRUE(bar.available);
    EXPECT_EQ(text("Tozihat"), "تانک");
    ASSERT_EQ(drawn().size(), 2u);
    const engine::Rect green = drawn()[0].rect, red = drawn()[1].rect;
    EXPECT_EQ(green.x, static_cast<float>(bar.left));
    EXPECT_EQ(green.width, 20.0f);
    EXPECT_EQ(green.height, 4.0f);
    // The green part is drawn first at the full width of 20, and the red lies over its right end:
    // a quarter left is 5 green, then 15 red.
    EXPECT_EQ(red.x, green.x + 5);
    EXPECT_EQ(red.width, 15.0f);
    // The bar sits 10 right of the screen's middle and 20 above it: 650 and 340 on a 1280 by 720
    // screen.
    EXPECT_EQ(bar.left, 640 + 10);
    EXPECT_EQ(bar.top, 720 - 360 - 20);
    // Written directly rather than through a hit, so the target does not count as destroyed and
    // its bar stays up. The lost share is then 150 of 100.
    health->health = -50;
    world.step();
    EXPECT_GT(drawn()[1].rect.width, 20.0f);  // overkill: the red part is wider than the bar
}

TEST_F(LifeBarDraw, NoBarOffCentreBehindTheCameraWhilePausedUnderTheResultsOrOnceDestroyed) {
    LifeBar& aside = bar_at({8, 0, 10});
    world.step();
    EXPECT_FALSE(aside.available);
    EXPECT_TRUE(drawn().empty());
    // Takes this target away so that the draw list checked next belongs to the following one
    // alone.
    world.remove(aside.object());

    LifeBar& behind = bar_at({0, 0, -10});
    world.step();
    EXPECT_FALSE(behind.available);
    EXPECT_TRUE(drawn().empty());
    world.remove(behind.object());

    LifeBar& ahead = bar_at({0, 0, 10});
    world.step();
    EXPECT_EQ(drawn().size(), 2u);
    state::PauseManagerOrvel::IsPaused(world) = true;
    world.step();
    EXPECT_TRUE(drawn().empty());
    // Undone before the next condition, so that each reason for hiding the bar is tested by
    // itself.
    state::PauseManagerOrvel::IsPaused(world) = false;
    mission::set_canvas_enabled(&world.object("Canvas_Emtiazat"), true);  // the results are up
    world.step();
    EXPECT_TRUE(drawn().empty());
    mission::set_canvas_enabled(&world.object("Canvas_Emtiazat"), false);
    auto* h = ahead.object().get_component<EnemyHealth>();
    // A real hit this time: it marks the target destroyed, and its bar must go.
    h->destroyer_tag = "ScudTag";
    h->ApplyDamage();
    world.step();
    EXPECT_TRUE(drawn().empty());
}

// The crosshair is the middle of the screen as it is now: after a resize or a switch to
// full screen the bar of the target under it still shows, where the target is.
TEST_F(LifeBarDraw, TheBarFollowsTheScreenThroughAResize) {
    LifeBar& bar = bar_at({0, 0, 10});
    world.step();
    ASSERT_TRUE(bar.available);
    struct Size {
        int w, h;
    };
    // Larger, smaller, then back to the first size. A middle remembered from the start would fail
    // at 1920 by 1080, where the bar belongs at 970 and 520.
    for (const Size s : {Size{1920, 1080}, Size{800, 600}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        input().set_screen_size(s.w, s.h);
        world.step();
        EXPECT_TRUE(bar.available);
        ASSERT_EQ(drawn().size(), 2u);
        EXPECT_EQ(drawn()[0].rect.x, s.w / 2 + 10.0f);
        EXPECT_EQ(drawn()[0].rect.y, s.h / 2 - 20.0f);
    }
}

// Each bar reads its own target's health, also in a copy of the target and after the
// target's health was taken off and another put on.
TEST_F(LifeBarDraw, EachBarReadsItsOwnTargetsHealthThroughCopiesAndReplacements) {
    LifeBar& bar = bar_at({0, 0, 10});
    world.step();
    // The copy stands in the same place, so both bars are in the middle of the screen and show
    // together.
    engine::SceneObject& copy = *world.instantiate(engine::Ref<engine::SceneObject>(&bar.object()));
    auto& copied = *copy.get_component<LifeBar>();
    // Changes the copy alone. If the copied bar still pointed at the original's health, it would
    // read 100.
    copy.get_component<EnemyHealth>()->health = 25;
    world.step();
    ASSERT_TRUE(bar.available && copied.available);
    EXPECT_EQ(bar.curHealth, 100);
    EXPECT_EQ(copied.curHealth, 25);

    world.remove(*copy.get_component<EnemyHealth>());
    world.step(2);  // gone at the end of the first
    EXPECT_FALSE(copied.available);  // nothing left to show
    // The bar has to look for the component again: the one it read before is gone, and this is a
    // new one on the same object.
    copy.add_component<EnemyHealth>()->health = 40;
    world.step();
    EXPECT_TRUE(copied.available);
    EXPECT_EQ(copied.curHealth, 40);
    EXPECT_EQ(bar.curHealth, 100);
}

TEST_F(LifeBarDraw, AZeroMaximumDrawsNoRedPart) {
    LifeBar& bar = bar_at({0, 0, 10}, 0);
    // The share left would be 5 / 0. The red part must come out as 0 wide and not as an infinite
    // or undefined width.
    bar.object().get_component<EnemyHealth>()->health = 5;  // alive, but the maximum read at creation was 0
    world.step();
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[1].rect.width, 0.0f);
}

// ---------------------------------------------------------------- pickups

class LifePickup : public StageTest {};

// The on-foot rig: the main camera under the object whose CameraKick names the player.
platform::PlayerHitPoints& rigged_player(engine::World& world) {
    engine::SceneObject& player = world.create("Player");
    auto& hp = world.add<platform::PlayerHitPoints>(player);
    engine::SceneObject& rig = world.create("Rig");
    world.add<infantry::CameraKick>(rig).playerObj = player.ref();
    engine::SceneObject& cam = world.create("Camera", &rig);
    cam.set_tag("MainCamera");
    world.add<engine::Camera>(cam);
    return hp;
}

TEST_F(LifePickup, HealsWithinTheMaximumOrKeepsTheItemAtFullHealth) {
    add_clip("gulp");
    add_clip("full");
    auto& hp = rigged_player(world);
    // Ten below the maximum of 100, so the kit must fill up to the limit and not beyond it.
    hp.hitPoints = 90;
    engine::SceneObject& kit = world.create("Medkit");
    auto& pickup = world.add<HealthPickup>(kit);
    pickup.pickupSound = "gulp";
    pickup.fullSound = "full";
    world.step();
    hp.use_item(kit);
    EXPECT_EQ(hp.hitPoints, 100.0f);
    world.step();
    EXPECT_EQ(world.find("Medkit"), nullptr);
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "gulp").size(), 1u);

    engine::SceneObject& second = world.create("Medkit2");
    world.add<HealthPickup>(second).fullSound = "full";
    world.step();
    // The player is now at full health, so the kit is refused: it stays in the scene and plays the
    // other sound, at volume 0.75.
    hp.use_item(second);
    world.step();
    EXPECT_NE(world.find("Medkit2"), nullptr);
    EXPECT_EQ(hp.hitPoints, 100.0f);
    ASSERT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "full").size(), 1u);
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::PlayAtPoint, "full")[0].volume, 0.75f);
}

// Without a camera rig there is no player to heal: the item stays.
TEST_F(LifePickup, WithoutTheRigTheItemStays) {
    engine::SceneObject& player = world.create("Player");
    auto& hp = world.add<platform::PlayerHitPoints>(player);
    // Well below the maximum, so the item cannot be staying because the player is already full.
    hp.hitPoints = 50;
    engine::SceneObject& kit = world.create("Medkit");
    world.add<HealthPickup>(kit);
    world.step();
    hp.use_item(kit);
    world.step();
    EXPECT_NE(world.find("Medkit"), nullptr);
    EXPECT_EQ(hp.hitPoints, 50.0f);
}

}  // namespace
}  // namespace damage::test
