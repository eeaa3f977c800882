// Winning, losing and leaving a stage: the success watcher, the countdown, the minefield
// and the one-outcome rule.
#include "damage/EnemyHealth.h"
#include "mission/ChangeLevel.h"
#include "mission/Targets_Dest.h"
#include "mission/TimerDownCounter.h"
#include "stage_fixture.h"
#include "state/GamePrameter.h"

namespace mission::test {
namespace {

// Leaves the target one point of health so that a single hit kills it, whatever it had before. The
// target must carry an EnemyHealth, since the result of the lookup is not checked.
void destroy(engine::SceneObject& target) {
    auto* h = target.get_component<damage::EnemyHealth>();
    h->destroyer_tag = "ScudTag";
    h->health = 1;
    h->ApplyDamage();
}

// A stage of its own scene (so the scene name and the next scene are real).
class MissionStage : public StageTest {
protected:
    MissionStage() : StageTest(assets_for_stage().path()) {}
    // Static, because the base constructor needs the path before this object exists. The folder
    // inside is made once and shared by all tests of the fixture. It holds the scenes that the
    // tests start in or end up in.
    static TempAssets& assets_for_stage() {
        static TempAssets a({"stage7", "stage8", "stages_UI", "StageBuy_Final"});
        return a;
    }
    // The order matters: the scene comes first, then the frame on top of it, then the targets, and
    // only then the step in which the watcher starts and counts them. A caller that passes its own
    // overrides replaces the default, and with it the Next_Level entry.
    void open_stage(int targets_count, const std::string& overrides = R"({"StageManager": {"ChangeLevel": {"Next_Level": "stage8"}}})") {
        world.load_scene_now("stage7");
        load_frame(overrides);
        targets(targets_count);
        world.step();  // starts
    }
    ChangeLevel& watcher() { return *world.object("StageManager").get_component<ChangeLevel>(); }
};

// The last 10 targets are never asked for, so a stage with 10 is decided on its first step: end is
// 1 at once. The results are still closed at 1.9 s and open at 2.1 s.
TEST_F(MissionStage, TenTargetsOrFewerAreWonTwoSecondsAfterTheStart) {
    open_stage(10);
    EXPECT_EQ(watcher().end, 1);
    world.step_seconds(1.9f);
    EXPECT_FALSE(canvas_on("Canvas_Emtiazat"));
    world.step_seconds(0.2f);
    EXPECT_TRUE(canvas_on("Canvas_Emtiazat"));
    EXPECT_TRUE(image_on("Passed_Mission"));
    EXPECT_FALSE(image_on("Failed_Mission"));
    EXPECT_FALSE(canvas_on("CanvasButton"));
}

TEST_F(MissionStage, AStageOf140TargetsIsWonAfter120AreDestroyed) {
    world.load_scene_now("stage7");
    load_frame();
    targets(140);
    world.step();
    // The first number shown is the full 140. The refresh about a second later brings it down to
    // the 120 that must be destroyed, a drop of 20 although offsetEnemy reads 10 at this point.
    EXPECT_EQ(text("EnemyNumber"), "140");
    EXPECT_EQ(watcher().offsetEnemy, 10);
    world.step_seconds(1.05f);
    EXPECT_EQ(text("EnemyNumber"), "120");
    // Destroys Target0 to Target118, one short of what is needed. The refresh that follows must
    // leave end at 0.
    for (int i = 0; i < 119; ++i) destroy(world.object("Target" + std::to_string(i)));
    EXPECT_EQ(text("EnemyNumber"), "1");  // lowered at each death between refreshes
    world.step_seconds(1.1f);
    EXPECT_EQ(watcher().end, 0);
    destroy(world.object("Target119"));
    // The last death does not decide the stage by itself; the next refresh does. The two seconds
    // to the results run from there, with 20 targets still standing.
    world.step_seconds(1.1f);
    EXPECT_EQ(watcher().end, 1);
    world.step_seconds(2.1f);
    EXPECT_TRUE(image_on("Passed_Mission"));
}

// Here end goes to 2 once the results are up, and the unlock is stored by then, not when the next
// scene loads. The results open at about 2 s and the load follows at about 7 s: at 6.9 s the scene
// is still stage7, at 7.2 s it is stage8.
TEST_F(MissionStage, TheWinUnlocksTheNextStageWithTheResultsAndLoadsItFiveSecondsLater) {
    open_stage(3);
    world.step_seconds(2.1f);
    ASSERT_EQ(watcher().end, 2);
    EXPECT_EQ(world.store().get_string("stage8"), "UnLocked");
    world.step_seconds(4.8f);
    EXPECT_EQ(world.scene_name(), "stage7");
    world.step_seconds(0.3f);
    EXPECT_EQ(world.scene_name(), "stage8");
    EXPECT_EQ(world.time().scale(), 1.0f);
}

TEST_F(MissionStage, LeavingEarlyThroughTheResultsButtonKeepsTheUnlock) {
    open_stage(3);
    world.step_seconds(2.1f);
    // Stops game time, sound and the pause flag together. All three belong to the world and not to
    // the scene, so they would carry over into stage8 if leaving did not reset them. With time at
    // scale 0 the button also cannot depend on the five-second wait.
    world.time().set_scale(0);
    engine::audio(world).set_listener_paused(true);
    state::PauseManagerOrvel::IsPaused(world) = true;
    watcher().GotoLevel_Ui();
    world.step();
    EXPECT_EQ(world.scene_name(), "stage8");
    EXPECT_EQ(world.store().get_string("stage8"), "UnLocked");
    EXPECT_EQ(world.time().scale(), 1.0f);
    EXPECT_FALSE(engine::audio(world).listener_paused());
    EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
}

// Every "stage" is taken out and the rest must be a number: "stagestage3" leaves "3", while
// "stages_UI" leaves "s_UI" and gives no value.
TEST(MissionStageNumber, IsTheDigitsLeftOnceStageIsTakenOut) {
    EXPECT_EQ(stage_number("stage7"), 7);
    EXPECT_EQ(stage_number("stage28"), 28);
    EXPECT_EQ(stage_number("stagestage3"), 3);
    EXPECT_EQ(stage_number("stage_test"), std::nullopt);
    EXPECT_EQ(stage_number("stages_UI"), std::nullopt);
}

// Rounds are turned back into presses: 23 rounds at 5 a press give 4 by whole division. With one
// rocket that makes 5 shots, and 2 targets destroyed for 5 shots is 40 percent. Two deaths are
// also just enough to win, since 12 less the 10 not asked for leaves 2.
TEST_F(MissionStage, ResultsCountShotsAndTheTargetsActuallyDestroyed) {
    open_stage(12, R"({"GameParameterHandler": {"GamePrameter": {"NumBullet": 5}}})");
    for (int i = 0; i < 23; ++i) world.add<BulletCounter>(world.create("bullet"));
    world.add<RocketCounter>(world.create("rocket"));
    // The counters register during this step, so it has to come before the results are filled in.
    world.step();
    destroy(world.object("Target0"));
    destroy(world.object("Target1"));
    world.step_seconds(3.2f);  // refresh, then 2 s to the results
    ASSERT_TRUE(canvas_on("Canvas_Emtiazat"));
    EXPECT_EQ(text("textBullet"), "4");
    EXPECT_EQ(text("textRocket"), "1");
    EXPECT_EQ(text("TedadGluleha"), "5");
    EXPECT_EQ(text("TedadTajhizat"), "12");
    EXPECT_EQ(text("TedadMonhademShodeh"), "2");
    EXPECT_EQ(text("Darsad_Ok"), "40");
    EXPECT_EQ(text("Emtiaz_Result"), text("Emtiaz"));
    EXPECT_EQ(text("TimeResult").substr(0, 4), "00:0");
}

// Three targets are won without a shot, so the percentage has zero shots to divide by and must
// still read 0.
TEST_F(MissionStage, NothingFiredShowsZeroPercent) {
    open_stage(3);
    world.step_seconds(2.1f);
    EXPECT_EQ(text("Darsad_Ok"), "0");
    EXPECT_EQ(text("TedadMonhademShodeh"), "0");
}

class MissionDevKeys : public StageTest {
protected:
    explicit MissionDevKeys(bool dev = true) : StageTest(SEPAR_ASSET_DIR, dev) {}
};
// Exists because TEST_F cannot pass the false to the constructor itself.
class MissionNoDevKeys : public MissionDevKeys {
protected:
    MissionNoDevKeys() : MissionDevKeys(false) {}
};

TEST_F(MissionDevKeys, HDestroysTheTargetsAndJEmptiesTheLife) {
    load_frame();
    targets(3);
    // The targets and the life are set up here, before the keys go down, so the next step sees
    // only the effect of the keys.
    world.step();
    input().press_key("h");
    input().press_key("j");
    world.step();
    EXPECT_EQ(world.find("Target0"), nullptr);
    EXPECT_EQ(life(), "0");
}

TEST_F(MissionNoDevKeys, HAndJDoNothingWithoutDevKeys) {
    load_frame();
    targets(3);
    world.step();
    input().press_key("h");
    input().press_key("j");
    world.step();
    EXPECT_NE(world.find("Target0"), nullptr);
    EXPECT_EQ(life(), "1000");
}

// The targets left never read below 0: the last 10 are never asked for, and a death
// between refreshes lowers the number shown.
TEST_F(MissionStage, TheTargetsLeftNeverReadBelowZero) {
    struct Case {
        int targets, destroyed;
    };
    // Without a floor these would read 5 - 10 = -5 at the refresh, the same with more deaths taken
    // off, and 12 - 10 - 4 = -2.
    for (const Case c : {Case{5, 0}, Case{5, 5}, Case{12, 4}}) {
        SCOPED_TRACE(std::to_string(c.targets) + " targets, " + std::to_string(c.destroyed) + " destroyed");
        open_stage(c.targets);
        world.step_seconds(1.05f);
        for (int i = 0; i < c.destroyed; ++i) destroy(world.object("Target" + std::to_string(i)));
        // Read straight after the deaths with no step between, then again after another refresh,
        // because both paths write the number.
        EXPECT_EQ(text("EnemyNumber"), "0");
        world.step_seconds(1.0f);
        EXPECT_EQ(text("EnemyNumber"), "0");
    }
}

// Whatever ends the stage, the radar goes under the results panel, and its button reads
// "مرحله بعد" only after a win.
TEST_F(MissionStage, TheResultsTakeTheRadarAwayAndTheirButtonTellsWhereItLeads) {
    struct Case {
        const char* outcome;
        int targets;
        void (*end)(engine::testing::World&);
        const char* button;
    };
    const Case cases[] = {
        {"won", 3, [](engine::testing::World& w) { w.step_seconds(2.1f); }, "مرحله بعد"},
        {"life lost", 20,
         [](engine::testing::World& w) {
             // Empties the life counter directly. The results must be up after one step, without
             // the two-second wait of the win and the minefield.
             shared::write_counter_in_children(&w.object("Life"), 0);
             w.step();
         },
         "بازگشت"},
        {"minefield", 20,
         [](engine::testing::World& w) {
             auto& dest = w.add<Targets_Dest>(w.create("Player"));
             engine::SceneObject& mine = w.create("meidane_Min");
             w.step();
             // Calls the handler directly, so no collision has to be set up.
             dest.inside(mine);
             w.step_seconds(2.1f);
         },
         "بازگشت"},
        {"time up", 20,
         [](engine::testing::World& w) {
             engine::SceneObject& o = w.create("Countdown");
             w.add<engine::Text>(o);
             w.add<TimerDownCounter>(o).MaxCount = 1;
             w.step_seconds(1.1f);
         },
         "بازگشت"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Each case reloads the stage, which clears the outcome of the one before. The losing
        // cases use 20 targets because 10 or fewer would be won at the start.
        open_stage(c.targets);
        // Finds the radar type by its registered name, so the test needs no header for it.
        auto* radar = world.object("RadarShower").get_component(*engine::registry().find("OrvelDrawRadar"));
        ASSERT_NE(radar, nullptr);
        radar->set_enabled(true);  // as a stage has it
        c.end(world);
        ASSERT_TRUE(canvas_on("Canvas_Emtiazat"));
        EXPECT_FALSE(radar->enabled());
        EXPECT_EQ(text("Btn_NextLevelLabel"), c.button);
    }
}

// ---------------------------------------------------------------- the countdown

class MissionCountdown : public MissionStage {
protected:
    // The Text goes on the object before the counter that writes to it, and the fields are set
    // before the first step, in which the countdown starts.
    TimerDownCounter& countdown(int max, int min, int red, bool up = false) {
        engine::SceneObject& o = world.create("Countdown");
        world.add<engine::Text>(o);
        auto& c = world.add<TimerDownCounter>(o);
        c.MaxCount = max;
        c.MinCount = min;
        c.StartRedNumber = red;
        c.Is_Count_UP = up;
        return c;
    }
    engine::Text& shown() { return *world.object("Countdown").get_component<engine::Text>(); }
};

TEST_F(MissionCountdown, CountsDownTurnsRedBelowTheLimitAndFailsToTheStageList) {
    open_stage(20);
    countdown(60, 0, 10);
    world.step();
    EXPECT_EQ(shown().text, "60");
    world.step_seconds(1.0f);
    EXPECT_EQ(shown().text, "59");
    world.step_seconds(49.0f);
    EXPECT_EQ(shown().text, "10");
    // Red begins below StartRedNumber, not at it: 10 keeps its colour and 9 is red. A green
    // channel of 0 stands for red in these checks.
    EXPECT_NE(shown().color.g, 0.0f);
    world.step_seconds(1.0f);
    EXPECT_EQ(shown().text, "9");
    EXPECT_EQ(shown().color.g, 0.0f);
    EXPECT_EQ(shown().font_size, 45);
    world.step_seconds(9.0f);
    EXPECT_EQ(shown().text, "0");
    EXPECT_TRUE(canvas_on("Canvas_Emtiazat"));
    EXPECT_TRUE(image_on("Failed_Mission"));
    EXPECT_FALSE(image_on("Passed_Mission"));
    EXPECT_FALSE(canvas_on("HUD"));  // every canvas tagged "Canvas"
    EXPECT_EQ(text("TedadTajhizat"), "0");  // the time-up screen is not filled
    // Time up shows the failure at once and leaves for the stage list about two seconds later.
    world.step_seconds(2.1f);
    EXPECT_EQ(world.scene_name(), "stages_UI");
    EXPECT_EQ(world.store().get_string("stage8"), "");
}

TEST_F(MissionCountdown, CountsUpAndStops) {
    open_stage(20);
    countdown(5, 0, 0, true);
    // Keeps a number only when it differs from the last one, so the eight rounds of the loop give
    // six entries. The spare rounds show that the count stays at 5, and the scene check that
    // counting up to the end fails nothing.
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        world.step();
        if (seen.empty() || seen.back() != shown().text) seen.push_back(shown().text);
        world.step_seconds(0.98f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(world.scene_name(), "stage7");
}

// The win is decided on the first step, so the countdown never leaves 3. Left running, it would be
// up at 3 s, before the stage8 load at about 7 s, and could put a failure over the win.
TEST_F(MissionCountdown, StandsStillUnderTheWinAndTheWinLeadsOn) {
    open_stage(3);
    countdown(3, 0, 0);
    world.step_seconds(6.0f);
    EXPECT_TRUE(image_on("Passed_Mission"));
    EXPECT_FALSE(image_on("Failed_Mission"));
    EXPECT_EQ(world.object("Countdown").get_component<engine::Text>()->text, "3");  // decided at once
    world.step_seconds(1.5f);
    EXPECT_EQ(world.scene_name(), "stage8");
}

// The life is lost first, and the countdown's 3 s would run out within the next 4. The scene tells
// which outcome held: a lost life leads to StageBuy_Final, time up to stages_UI.
TEST_F(MissionCountdown, LeavesTheLifeLossScreenAlone) {
    open_stage(20);
    countdown(3, 0, 0);
    world.step();
    shared::write_counter_in_children(&world.object("Life"), 0);
    world.step_seconds(4.0f);
    EXPECT_TRUE(image_on("Failed_Mission"));  // not hidden by a restart
    world.step_seconds(4.5f);
    EXPECT_EQ(world.scene_name(), "StageBuy_Final");
}

// ---------------------------------------------------------------- the elapsed clock

TEST_F(MissionStage, TheStageClockShowsMinutesAndSeconds) {
    open_stage(20);
    // 125.7 s is 2 minutes and 5.7 seconds, and the part second is dropped, not rounded. Frames of
    // 0.1 s keep the long run short.
    world.step_seconds(125.7f, 0.1f);
    EXPECT_EQ(text("TimerTitle"), "02:05");
}

// ---------------------------------------------------------------- the minefield

TEST_F(MissionStage, TheMinefieldFiresOnceAndFailsTheStage) {
    open_stage(20);
    auto blast = effect_template("MineBlast");
    engine::SceneObject& player = world.create("Player");
    auto& dest = world.add<Targets_Dest>(player);
    dest.missile_explosion_effect = blast;
    engine::SceneObject& mine = world.create("meidane_Min");
    world.step();
    // Repeated calls stand for a player who stays in the field. Only the first may set off the
    // blast.
    for (int i = 0; i < 5; ++i) dest.inside(mine);
    EXPECT_EQ(copies_of("MineBlast"), 1);
    world.step_seconds(2.1f);
    EXPECT_TRUE(image_on("Failed_Mission"));
    EXPECT_FALSE(image_on("Passed_Mission"));
    world.step_seconds(3.0f);
    EXPECT_EQ(world.scene_name(), "stages_UI");
}

TEST_F(MissionStage, TheLastDestinationReturnsToTheStageList) {
    open_stage(20);
    engine::SceneObject& player = world.create("Player");
    auto& dest = world.add<Targets_Dest>(player);
    // Order in the list counts: being inside the first entry keeps the stage open, while the
    // second, which ends the list, loads the stage list on the next step.
    dest.Maghsadan = {world.create("Target__1").ref(), world.create("Target__2").ref()};
    world.step();
    dest.inside(world.object("Target__1"));
    world.step();
    EXPECT_EQ(world.scene_name(), "stage7");
    dest.inside(world.object("Target__2"));
    world.step();
    EXPECT_EQ(world.scene_name(), "stages_UI");
}

TEST_F(MissionStage, AWonStageIgnoresALaterMinefield) {
    open_stage(3);
    engine::SceneObject& player = world.create("Player");
    auto& dest = world.add<Targets_Dest>(player);
    engine::SceneObject& mine = world.create("meidane_Min");
    world.step_seconds(2.1f);
    // The player enters the field when the results are already up. The win must stand and its own
    // load to stage8 must still come, about 7 s after the start.
    dest.inside(mine);
    world.step_seconds(2.5f);
    EXPECT_TRUE(image_on("Passed_Mission"));
    EXPECT_FALSE(image_on("Failed_Mission"));
    world.step_seconds(3.0f);
    EXPECT_EQ(world.scene_name(), "stage8");
}

}  // namespace
}  // namespace mission::test

namespace mission::test {
namespace {

TEST(MissionStageScene, TheTestStageLoadsOnTheFrameWithItsTwelveTargets) {
    register_all();
    TempAssets assets({"stage_test", "stages_UI"});
    // Puts the real stage_test.json in the temporary folder. Overwriting is asked for because
    // copy_file otherwise fails when the target file exists.
    std::filesystem::copy_file(std::filesystem::path(SEPAR_ASSET_DIR) / "scenes" / "stage_test.json",
                               assets.path() / "scenes" / "stage_test.json",
                               std::filesystem::copy_options::overwrite_existing);
    engine::WorldOptions o;
    o.assets = assets.path();
    engine::testing::World world(std::move(o));
    engine::install_headless(world);
    world.load_scene_now("stage_test");
    world.step();
    EXPECT_EQ(shared::text_of(&world.object("EnemyNumber")), "12");
    world.step_seconds(1.1f);
    // The refresh takes off the 10 targets that are not asked for, 12 - 10 = 2. With 2 still to
    // destroy the stage is undecided, so the results canvas must be closed.
    EXPECT_EQ(shared::text_of(&world.object("EnemyNumber")), "2");
    EXPECT_FALSE(world.object("Canvas_Emtiazat").get_component<engine::Canvas>()->enabled());
    EXPECT_EQ(world.object("Main Camera").tag(), "MainCamera");
    EXPECT_NE(world.find("ScudAI"), nullptr);
}

}  // namespace
}  // namespace mission::test
