// The stage pause menu and the pause helpers of the stage list's loaders.
#include "mission/ChangeLevel.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/selectables.h"
#include "mission/GameTimer.h"
#include "mission/PauseManager.h"
#include "stage_fixture.h"
#include "state/scene_movers.h"

namespace mission::test {
namespace {

// Waits real seconds, as the typewriters do.
class RealTimeTicker : public engine::Component {
public:
    // Counts the waits that have finished, so a test can tell from outside that the routine kept
    // running.
    int ticks = 0;
    void on_start() { start_routine(tick()); }
    // The count goes up after the wait, not before it, so a ticker that never gets past its first
    // wait stays at 0. The loop has no end of its own.
    engine::Routine tick() {
        for (;;) {
            co_await engine::wait_real_seconds(0.5f);
            ++ticks;
        }
    }
};

// Fixture that starts from the stage frame with twenty targets, stepped once so that the tests
// meet a stage already under way. It drives the menu in two ways: press() clicks a button directly
// and passes no frame, while back_key() goes through the input and passes two.
class PauseMenu : public StageTest {
protected:
    PauseMenu() {
        engine::registry().add<RealTimeTicker>("RealTimeTicker");
        load_frame();
        targets(20);
        world.step();
    }
    PauseManager& pause() { return *world.object("StageManager").get_component<PauseManager>(); }
    void press(const char* button) { world.object(button).get_component<engine::Button>()->click(); }
    // The key is down for one step and up for the next. Without the second step the release would
    // not have been seen by the world, and another call could not count as a fresh press.
    void back_key() {
        input().press_key("escape");
        world.step();
        input().release_key("escape");
        world.step();
    }
};

// The same key is used for both ways, so this checks a toggle: scale 0 with the canvas shown, then
// scale 1 with it hidden.
TEST_F(PauseMenu, TheBackKeyShowsTheMenuAndStopsTheGameThenResumes) {
    back_key();
    EXPECT_TRUE(canvas_on("Canvas_Pause"));
    EXPECT_EQ(world.time().scale(), 0.0f);
    back_key();
    EXPECT_FALSE(canvas_on("Canvas_Pause"));
    EXPECT_EQ(world.time().scale(), 1.0f);
}

TEST_F(PauseMenu, PausingFreezesEveryScaledStepWhileRealTimeRoutinesRun) {
    auto& ticker = world.add<RealTimeTicker>(world.create("Typewriter"));
    auto* timer = world.object("TimerTitle").get_component<GameTimer>();
    pause().MainPause();
    EXPECT_TRUE(state::PauseManagerOrvel::IsPaused(world));
    // The clock and the target count are read after the pause, so that only changes made while
    // paused can break the comparisons below.
    const float clock = timer->elapsedTime;
    const int stage_targets = world.object("StageManager").get_component<ChangeLevel>()->end;
    world.step_seconds(10.0f);
    // An exact comparison of floats is right here: at scale 0 the clock must not move at all, not
    // even by a rounding error.
    EXPECT_EQ(timer->elapsedTime, clock);
    EXPECT_EQ(world.object("StageManager").get_component<ChangeLevel>()->end, stage_targets);
    EXPECT_FALSE(canvas_on("Canvas_Emtiazat"));
    // Ten seconds hold 20 waits of half a second. Asking for 19 leaves room for the last one to
    // fall just past the final step.
    EXPECT_GE(ticker.ticks, 19);
    pause().MainPauseInContinue();
    EXPECT_EQ(world.time().scale(), 1.0f);
    EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
    // Checks that the clock itself moves again, since a scale of 1 alone would not show that the
    // timer had picked up where it stopped.
    world.step_seconds(1.0f);
    EXPECT_GT(timer->elapsedTime, clock);
}

TEST_F(PauseMenu, AButtonPressedInTheFrameOfTheBackKeyRunsItsStepsTwice) {
    input().press_key("escape");
    world.step();        // the back key pauses
    pause().MainPause();  // same frame: twice, so no change on top of the back key
    EXPECT_TRUE(canvas_on("Canvas_Pause"));
    EXPECT_EQ(world.time().scale(), 0.0f);
    // The release and the step lead into a frame without a back key press, so the next MainPause
    // counts once and closes the menu. In the frame above it counted twice, open to closed to
    // open, which left the menu as the key had set it.
    input().release_key("escape");
    world.step();
    pause().MainPause();  // alone: one toggle
    EXPECT_FALSE(canvas_on("Canvas_Pause"));
    EXPECT_EQ(world.time().scale(), 1.0f);
}

// Every way into the menu and out of it gives back a running game with the joystick, radar
// and target lock as they were before the pause.
TEST_F(PauseMenu, EveryWayOfResumingGivesBackTheGameAsItWas) {
    // One round trip through the menu: how it is opened, what closes it, and whether the target
    // lock was on beforehand.
    struct Case {
        const char* how;
        bool by_back_key;                  // pause with the back key, else the head-up button
        std::vector<const char*> resume;   // buttons of the menu; empty: the back key
        bool lock_before = true;           // the lock may already be off (the results switch it off)
    };
    // Btn_TimeScale appears only ahead of Btn_Continue in these rows, so they check that using it
    // first does not spoil the resume.
    const Case cases[] = {
        {"back key, back key", true, {}},
        {"button, back key", false, {}},
        {"back key, continue", true, {"Btn_Continue"}},
        {"button, continue", false, {"Btn_Continue"}},
        {"button, time scale, continue", false, {"Btn_TimeScale", "Btn_Continue"}},
        {"back key, time scale, continue", true, {"Btn_TimeScale", "Btn_Continue"}},
        {"button, the menu's pause button", false, {"Btn_MainPause"}},
        {"a lock that was off stays off", false, {"Btn_Continue"}, false},
    };
    // The three components are fetched by their registered names as plain engine::Component
    // pointers, which is enough because the test just reads and sets their enabled state.
    engine::SceneObject& shower = world.object("RadarShower");
    engine::Component* radar = shower.get_component(*engine::registry().find("OrvelDrawRadar"));
    engine::Component* lock = shower.get_component(*engine::registry().find("TargetLock"));
    engine::Component* stick =
        world.object("JoySickCirShower").get_component(*engine::registry().find("JoystickCircle"));
    // The rows share one world, so each row sets the three components afresh and must leave the
    // game running for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        radar->set_enabled(true);  // as a stage switches it on
        stick->set_enabled(true);
        lock->set_enabled(c.lock_before);
        // The clicks pass no frame, so in the rows that use buttons alone the pause and the resume
        // both have to take effect at once, within a single frame.
        if (c.by_back_key) back_key();
        else press("Btn_Pause");
        // ASSERT ends the whole test here, because resuming from a menu that never opened would
        // also upset the rows that follow.
        ASSERT_TRUE(canvas_on("Canvas_Pause"));
        EXPECT_EQ(world.time().scale(), 0.0f);
        EXPECT_FALSE(stick->enabled());
        EXPECT_FALSE(radar->enabled());
        EXPECT_FALSE(lock->enabled());
        // With an empty list the back key closes the menu and the loop below has nothing to do;
        // otherwise the buttons are pressed in the order listed.
        if (c.resume.empty()) back_key();
        for (const char* button : c.resume) press(button);
        EXPECT_FALSE(canvas_on("Canvas_Pause"));
        EXPECT_EQ(world.time().scale(), 1.0f);
        EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
        EXPECT_TRUE(stick->enabled());
        EXPECT_TRUE(radar->enabled());
        // Compared with the value from before the pause, not with true: a resume that simply
        // switched everything on would pass the other rows but fail the one whose lock was off.
        EXPECT_EQ(lock->enabled(), c.lock_before);
    }
}

TEST_F(PauseMenu, TheSoundRadarAndStatisticsOptionsShowTheirStateAndDecideTheResume) {
    engine::Component* radar = world.object("RadarShower").get_component(*engine::registry().find("OrvelDrawRadar"));
    // Reads the text of the child named State below the button. The lookup is made on each call,
    // so it gives what the menu shows at that moment.
    auto state_of = [&](const char* button) {
        return world.object(button).transform().find("State")->get_component<platform::RtlText>()->text();
    };
    // The radar is switched on before the pause because the option takes its first state from it;
    // the check for On depends on this.
    radar->set_enabled(true);
    press("Btn_Pause");
    EXPECT_EQ(state_of("Btn_Mute"), PauseManager::On);
    EXPECT_EQ(state_of("Btn_Radar"), PauseManager::On);  // the radar was showing
    EXPECT_EQ(state_of("Btn_Amar"), PauseManager::Off);
    press("Btn_Mute");
    press("Btn_Radar");
    press("Btn_Amar");
    EXPECT_EQ(state_of("Btn_Mute"), PauseManager::Off);
    EXPECT_EQ(state_of("Btn_Radar"), PauseManager::Off);
    EXPECT_EQ(state_of("Btn_Amar"), PauseManager::On);
    press("Btn_Continue");
    // The radar was on before this pause, so restoring the earlier state would switch it on again.
    // The choice made in the menu has to win over that.
    EXPECT_FALSE(radar->enabled()) << "switched off in the menu";
    EXPECT_TRUE(image_on("BtnSlider"));
    EXPECT_TRUE(image_on("Panel_Amar"));

    // The second pause starts with the radar off, so the option must open as Off, and one press
    // has to bring the radar back on resuming.
    press("Btn_Pause");
    EXPECT_EQ(state_of("Btn_Radar"), PauseManager::Off);
    press("Btn_Radar");
    press("Btn_Continue");
    EXPECT_TRUE(radar->enabled());
}

TEST_F(PauseMenu, TheStatisticsPanelShowsTheTargetsDestroyedAndHidesThemWithIt) {
    auto figure = [&](const char* name) { return world.object(name).get_component<platform::RtlText>(); };
    EXPECT_FALSE(figure("ScoreOK")->enabled()) << "hidden with the panel at start";
    // The damage of 100000 is far above the 100 hit points that targets() gives, so one call
    // destroys exactly one of the twenty targets.
    world.object("Target0").get_component<damage::EnemyHealth>()->TakeDamageByExplosionWave(100000);
    world.step(2);
    press("Btn_Pause");
    press("Btn_Amar");
    press("Btn_Continue");
    world.step();
    EXPECT_TRUE(image_on("Panel_Amar"));
    for (const char* name : {"AmarTitle", "AmarDestroyedLabel", "ScoreOK"}) EXPECT_TRUE(figure(name)->enabled()) << name;
    // The figure counts destroyed targets, one here, and not the nineteen that remain.
    EXPECT_EQ(figure("ScoreOK")->text(), "1");

    // A second press of the same option turns it off again, and the three texts have to go
    // together with the panel's image.
    press("Btn_Pause");
    press("Btn_Amar");
    press("Btn_Continue");
    EXPECT_FALSE(image_on("Panel_Amar"));
    for (const char* name : {"AmarTitle", "AmarDestroyedLabel", "ScoreOK"}) EXPECT_FALSE(figure(name)->enabled()) << name;
}

TEST_F(PauseMenu, MuteTwiceSilencesTheWeaponCarrierThenBringsItBack) {
    engine::SceneObject& shooter = world.create("ShooterTankPowerFire");
    auto& source = world.add<engine::AudioSource>(shooter);
    source.play_on_awake = false;
    // The carrier did not exist when the fixture took its first step, so on_start is called by
    // hand to look it up again; Mute has nothing to silence before that.
    pause().on_start();  // finds the carrier made after the stage started
    pause().Mute();
    EXPECT_FALSE(source.enabled());
    pause().Mute();
    EXPECT_TRUE(source.enabled());
}

TEST_F(PauseMenu, TutorialPauseAlsoShowsTheOptionTexts) {
    // The same call opens and closes this pause: the first shows the texts and stops time, the
    // second undoes both.
    pause().MainPause_In_Amoozeshi();
    EXPECT_TRUE(world.object("TextOnOffOptions").get_component<platform::RtlText>()->enabled());
    EXPECT_EQ(world.time().scale(), 0.0f);
    pause().MainPause_In_Amoozeshi();
    EXPECT_FALSE(world.object("TextOnOffOptions").get_component<platform::RtlText>()->enabled());
    EXPECT_EQ(world.time().scale(), 1.0f);
}

TEST_F(PauseMenu, TheMainMenuButtonLeavesUnpaused) {
    pause().MainPause();
    // The listener is paused by hand so that the check below proves GoToMainMennu releases it,
    // whatever MainPause does with sound.
    engine::audio(world).set_listener_paused(true);
    pause().GoToMainMennu();
    // The scene name is read after one more step, which has to be enough for the change of scene
    // to show.
    world.step();
    EXPECT_EQ(world.scene_name(), "stages_UI");
    EXPECT_EQ(world.time().scale(), 1.0f);
    EXPECT_FALSE(engine::audio(world).listener_paused());
    EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
}

TEST_F(PauseMenu, ThePauseHelpersOfTheLoaders) {
    engine::SceneObject& menu = world.create("Menu");
    // The menu starts inactive, so that finding it active later can only come from showPauseMenu.
    menu.set_active(false);
    auto& orvel = world.add<state::PauseManagerOrvel>(world.create("Orvel"));
    auto& go_to = world.add<state::GotoLevel>(world.create("GotoLevel"));
    engine::AudioSystem& audio = engine::audio(world);

    orvel.showPauseMenu(menu.ref());  // leaves the listener as it is
    EXPECT_TRUE(state::PauseManagerOrvel::IsPaused(world));
    EXPECT_EQ(world.time().scale(), 0.0f);
    EXPECT_TRUE(menu.active_self());
    EXPECT_FALSE(audio.listener_paused());
    // Showing the menu left the listener running, so it is paused by hand here; otherwise the
    // check after HidePauseMenu would hold even if that call never touched the listener.
    audio.set_listener_paused(true);
    orvel.HidePauseMenu(menu.ref());
    EXPECT_FALSE(audio.listener_paused());
    EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
    EXPECT_EQ(world.time().scale(), 1.0f);
    EXPECT_FALSE(menu.active_self());

    // This pair works the other way round from the one above: it pauses the listener itself but
    // leaves the IsPaused flag alone.
    go_to.showPauseMenu(menu.ref());
    EXPECT_TRUE(audio.listener_paused());
    EXPECT_EQ(world.time().scale(), 0.0f);
    EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
    go_to.HidePauseMenu(menu.ref());
    EXPECT_FALSE(audio.listener_paused());
    EXPECT_EQ(world.time().scale(), 1.0f);

    go_to.showPauseMenu(menu.ref());
    // IsPaused gives a reference that can be assigned. The flag is set by hand because this
    // showPauseMenu does not set it, and LoadLevel must clear the flag, the listener pause and the
    // stopped time together.
    state::PauseManagerOrvel::IsPaused(world) = true;
    go_to.LoadLevel("stages_UI");
    EXPECT_FALSE(audio.listener_paused());
    EXPECT_FALSE(state::PauseManagerOrvel::IsPaused(world));
    EXPECT_EQ(world.time().scale(), 1.0f);
}

TEST_F(PauseMenu, EveryPauseOperationHasAButton) {
    std::vector<engine::Button*> buttons;
    world.find_components(buttons, true);
    // Gathers the operation names from the click entries of the buttons found; a button may hold
    // several. A name passes if it occurs at least once, whichever button carries it and however
    // often.
    std::vector<std::string> ops;
    for (engine::Button* b : buttons)
        for (const engine::ClickEntry& e : b->on_click) ops.push_back(e.op);
    for (const char* op : {"MainPause", "MainPauseInContinue", "MainPause_In_Amoozeshi", "Pause", "RadarEnable",
                           "AmarEnable", "Blood_On_Screen", "Shoar_Ha", "Mute", "GoToMainMennu", "Quit", "GotoLevel_Ui"})
        EXPECT_NE(std::find(ops.begin(), ops.end(), op), ops.end()) << op;
}

}  // namespace
}  // namespace mission::test
