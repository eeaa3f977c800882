// The 28-stage list, the older twelve- and nine-stage lists, the overlay and the links.
#include "engine/log.h"
#include "engine/ui/selectables.h"
#include "fixture.h"
#include "platform/device.h"
#include "state/CenarioOfStages.h"
#include "state/ChangeLevelUI.h"
#include "state/CheckLockAndUnlockStage.h"
#include "state/LastUnlockedStageBtnAnimator.h"
#include "state/LoadingScreen46.h"
#include "state/LoadingText.h"
#include "state/SaveLevel.h"
#include "state/Stages.h"
#include "state/keys.h"
#include "state/market_links.h"
#include "engine/audio/audio_source.h"

namespace state::test {
namespace {

// Drives stage selection from the press on a stage to what the player then sees. The fixture puts
// the buttons, the start object, a text panel and an animator into one world. StartTyping(n) reads
// the lock of stage n from the store and sets the title, the typed text, the level to load and the
// pulsing button. Tests write the lock keys before the press and run the world on before reading
// the text, because it appears bit by bit. The older lists read other keys, so their tests build
// small scenes of their own.
class StateStageList : public StateTest {
protected:
    StateStageList() {
        for (int n = 1; n <= 28; ++n) {
            engine::SceneObject& b = world.create("BtnStage" + std::to_string(n));
            // A scale other than 1 lets the pulse test tell a return to the button's own size from
            // a reset to 1.
            b.transform().set_local_scale({2, 2, 2});
        }
        start = &world.create("Btn_startLevel");
        loader = &world.add<PauseManagerOrvel>(*start);
        engine::SceneObject& panel = world.create("Description");
        world.add<platform::RtlText>(panel);
        cenario = &world.add<CenarioOfStages>(panel);
        // Index n - 1 holds the text of stage n, so StartTyping(5) types entry 4.
        for (int n = 1; n <= 28; ++n) cenario->CenarioString.push_back("مرحله " + std::to_string(n) + " - متن");
        cenario->Title = &text_object("Title");
        cenario->typeSound = "type_key";
        pulse = &world.add<LastUnlockedStageBtnAnimator>(world.create("Pulse"));
        cenario->lastUnlockedAnimator = pulse;
        // The tests write their stage keys after this step, so their results depend on the lock
        // being read at the press, not at start-up.
        world.step();
    }
    std::string typed() { return cenario->get_component<platform::RtlText>()->text(); }
    void type_all() { world.step_seconds(20, 0.05f); }

    engine::SceneObject* start = nullptr;
    PauseManagerOrvel* loader = nullptr;
    CenarioOfStages* cenario = nullptr;
    LastUnlockedStageBtnAnimator* pulse = nullptr;
};

// A missing key is not "Locked", so stage 5 opens. It is no unlock either, so the animator finds
// no last unlocked stage: it reports -1 and holds no button.
TEST_F(StateStageList, WithNoStageKeysEveryStageOpensAndNothingPulses) {
    cenario->StartTyping(5);
    type_all();
    EXPECT_EQ(typed(), "مرحله 5 - متن");
    EXPECT_EQ(text_of(world.object("Title")), "مرحله 5");
    EXPECT_EQ(loader->LevelToLoad, "Stage5");
    EXPECT_EQ(pulse->GetLastUnlockedStage(), -1);
    EXPECT_FALSE(pulse->activeBtnTr);
}

TEST_F(StateStageList, LockedStageKeepsTheOldTargetAndTypesTheLockedMessageWhilePaused) {
    store().set_string("stage1", "Unlock");
    // The other stages need an explicit lock, since a stage without a key counts as open.
    for (int n = 2; n <= 28; ++n) store().set_string(keys::stage(n), keys::Locked);
    cenario->StartTyping(1);
    EXPECT_EQ(loader->LevelToLoad, "Stage1");
    world.time().set_scale(0);
    cenario->StartTyping(3);
    world.step_seconds(0.2f);  // typing waits real time
    EXPECT_FALSE(typed().empty());
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with the text typed so far. An empty text would match too, hence the check before it.
    EXPECT_EQ(std::string(CenarioOfStages::LockedMessage).rfind(typed(), 0), 0u);  // a prefix, whole letters
    type_all();
    EXPECT_EQ(typed(), CenarioOfStages::LockedMessage);
    EXPECT_EQ(loader->LevelToLoad, "Stage1");
    EXPECT_EQ(pulse->GetLastUnlockedStage(), 1);
    EXPECT_EQ(pulse->activeBtnTr.get(), &world.object("BtnStage1"));
}

TEST_F(StateStageList, ASecondPressRetypesFromTheStartAndReusesOneSource) {
    cenario->StartTyping(2);
    world.step_seconds(0.3f);
    cenario->StartTyping(7);
    world.step();
    EXPECT_EQ(typed().rfind("م", 0), 0u);
    // The size is in bytes, and these Persian letters take two each in UTF-8. Eight bytes are at
    // most four letters, less than the first word with its five, so the second press must have
    // cleared the earlier text.
    EXPECT_LE(typed().size(), 8u);
    type_all();
    EXPECT_EQ(typed(), "مرحله 7 - متن");
    std::vector<engine::AudioSource*> sources;
    cenario->object().get_components(sources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], cenario->audioSource.get());
    // The list is also used while the game is paused, and a source that ignores the listener's
    // pause can still be heard then.
    EXPECT_TRUE(sources[0]->ignore_listener_pause);
    // One Play for each of the two presses, not one for each typed letter.
    EXPECT_EQ(audio().events(engine::AudioEventKind::Play, "type_key").size(), 2u);
}

TEST_F(StateStageList, OutOfRangeStagesAreIgnored) {
    cenario->StartTyping(4);
    // 0 and 29 lie just outside the range 1 to 28. The last value is the largest 32-bit int, where
    // adding 1 would overflow.
    for (int bad : {0, -1, 29, 2147483647}) cenario->StartTyping(bad);
    // currentStage counts from zero, so stage 4 is index 3.
    EXPECT_EQ(cenario->currentStage, 3);
    EXPECT_EQ(loader->LevelToLoad, "Stage4");
}

// "بعدی" moves title, text, lock and start button together, and wraps after the last.
TEST_F(StateStageList, NextStageShowsTheWholeNextStageAndWrapsAfterTheLast) {
    store().set_string("stage1", "Unlock");
    store().set_string("stage2", "UnLocked");
    for (int n = 3; n <= 28; ++n) store().set_string(keys::stage(n), keys::Locked);
    // The other tests leave the start object without a Button, so StartTyping has to work with and
    // without one.
    auto* start_button = &world.add<engine::Button>(*start);
    struct Step {
        int title;
        bool open;
    };
    cenario->StartTyping(1);
    for (Step s : {Step{2, true}, Step{3, false}, Step{4, false}}) {
        SCOPED_TRACE(s.title);
        cenario->NextStage();
        type_all();
        EXPECT_EQ(text_of(world.object("Title")), "مرحله " + std::to_string(s.title));
        // Stage 2 is the only open row, so its text can be written out.
        EXPECT_EQ(typed(), s.open ? "مرحله 2 - متن" : CenarioOfStages::LockedMessage);
        EXPECT_EQ(start_button->is_interactable(), s.open);
        EXPECT_EQ(loader->LevelToLoad, "Stage2");  // a locked stage keeps the last open one
    }
    store().set_string("stage28", "UnLocked");
    // Stage 28 is index 27, the last, so the next press goes to index 0. Stage 1 is open, so the
    // target leaves the last open stage and the start button works again.
    cenario->StartTyping(28);
    cenario->NextStage();
    type_all();
    EXPECT_EQ(cenario->currentStage, 0);
    EXPECT_EQ(typed(), "مرحله 1 - متن");
    EXPECT_EQ(text_of(world.object("Title")), "مرحله 1");
    EXPECT_EQ(loader->LevelToLoad, "Stage1");
    EXPECT_TRUE(start_button->is_interactable());
}

// A press can catch the button while it is enlarged. If that size were taken as the resting size,
// six presses would multiply the growth; the peak has to stay at 2 x 1.15 = 2.3.
TEST_F(StateStageList, RepeatedPressesDoNotGrowThePulse) {
    store().set_string("stage1", "Unlock");
    engine::SceneObject& button = world.object("BtnStage1");
    float largest = 0;
    for (int press = 0; press < 6; ++press) {
        cenario->StartTyping(1);
        world.step(3);  // mid-pulse
        largest = std::max(largest, button.transform().local_scale().x);
    }
    world.step_seconds(1);
    // Sampled one frame at a time, because a peak inside a longer run would go unseen.
    for (int i = 0; i < 30; ++i) {
        world.step();
        largest = std::max(largest, button.transform().local_scale().x);
    }
    EXPECT_LE(largest, 2 * 1.15f + 1e-4f);
    // Without this lower bound the test would also pass on a button that never pulsed.
    EXPECT_GE(largest, 2.2f);
    // The pulse follows the last unlocked stage, not the pressed one, so stage 2 needs its key
    // before the press.
    store().set_string("stage2", "UnLocked");
    cenario->StartTyping(2);  // moving on leaves the old button as it was
    EXPECT_EQ(button.transform().local_scale(), engine::Vec3(2, 2, 2));
}

TEST_F(StateStageList, LockPicturesFollowTheStoredLock) {
    engine::SceneObject& o = world.create("Lock3");
    auto& image = world.add<engine::Image>(o);
    world.add<CheckLockAndUnlockStage>(o).stageNumber = 3;
    world.step();
    EXPECT_FALSE(image.enabled());  // missing key: not "Locked"
    // Nothing is rebuilt or reloaded here. One more step is enough for the picture to change, so
    // the key is read again after start-up.
    store().set_string("stage3", "Locked");
    world.step();
    EXPECT_TRUE(image.enabled());
}

// Pausing shows in three separate places: the time scale, the IsPaused flag and the audio
// listener. Pressing start has to reset all three even when the load fails, or the list that stays
// on screen would still be paused.
TEST_F(StateStageList, StartButtonLoadsUnpauses) {
    world.time().set_scale(0);
    PauseManagerOrvel::IsPaused(world) = true;
    engine::audio(world).set_listener_paused(true);
    engine::LogCapture log;
    loader->LevelToLoad = "Stage40";
    loader->LoadSelectedLevel();
    EXPECT_TRUE(log.contains("Stage40"));  // not in the build: logged, the list stays
    EXPECT_EQ(world.time().scale(), 1);
    EXPECT_FALSE(PauseManagerOrvel::IsPaused(world));
    EXPECT_FALSE(engine::audio(world).listener_paused());
}

class StateOlderLists : public StateTest {};

TEST_F(StateOlderLists, TwelveStageLockPictures) {
    struct Case {
        int saved;
        bool open_all;
        int first_locked;  // 13: none
    };
    // Stages 1 to saved are open, so the first lock is saved + 1: 11 gives 12, and 12 gives 13,
    // past the end. OpenAllStages overrides a saved 1. A negative value locks even stage 1, and
    // the largest int has to open everything although saved + 1 would overflow.
    for (Case k : {Case{12, false, 13}, Case{11, false, 12}, Case{1, false, 2}, Case{1, true, 13}, Case{-4, false, 1},
                   Case{2147483647, false, 13}}) {
        // A world for each case keeps the OpenAllStages key of one case from opening the stages of
        // the next.
        engine::testing::World w;
        w.store().set_int(keys::SavedLevel, k.saved);
        if (k.open_all) w.store().set_string(keys::OpenAllStages, "True");
        std::vector<engine::Image*> pictures;
        for (int n = 1; n <= 12; ++n) {
            engine::SceneObject& lock = w.create("stage_" + std::to_string(n) + "Locked");
            // The Image is on a child, so ChangeLevelUI has to look below the named lock object to
            // find it.
            pictures.push_back(&w.add<engine::Image>(w.create("picture", &lock)));
            pictures.back()->set_enabled(n % 2 == 0);  // whatever the scene had
        }
        w.add<ChangeLevelUI>(w.create("Menu"));
        w.step();
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(pictures[static_cast<size_t>(n - 1)]->enabled(), n >= k.first_locked) << k.saved << " " << n;
    }
}

TEST_F(StateOlderLists, TwelveStageListStoresOneWhenNothingIsSaved) {
    world.add<ChangeLevelUI>(world.create("Menu"));
    world.step();
    // The missing level is written back as 1, not merely treated as 1 for display.
    EXPECT_EQ(store().get_int(keys::SavedLevel), 1);
}

// Selected_Level holds more than stage numbers. It is 200 before start-up and again when a locked
// stage is chosen, 100 for the demo, and the stage's own number once that stage is open.
TEST_F(StateOlderLists, NineStageSelection) {
    engine::SceneObject& canvas = world.create("Canvas");
    auto& stages = world.add<Stages>(canvas);
    stages.TXT_stage_Demo = &world.create("TXT_demo");
    stages.TXT_stage_4 = &world.create("TXT_4");
    stages.IMG_stage_4 = &world.create("IMG_4");
    auto& lock = world.add<engine::Image>(world.create("Lock_Main_Page"));
    lock.set_enabled(false);
    EXPECT_EQ(stages.Selected_Level, 200);
    world.step();
    EXPECT_EQ(stages.Selected_Level, 100);  // nothing open: the demo
    EXPECT_TRUE(stages.TXT_stage_Demo->active_self());
    stages.SelectStage(4);
    EXPECT_EQ(stages.Selected_Level, 200);
    EXPECT_TRUE(lock.enabled());
    EXPECT_FALSE(stages.TXT_stage_Demo->active_self());
    // The pressed number is stored although stage 4 is locked, so this key alone does not tell
    // that a stage is open.
    EXPECT_EQ(store().get_int(keys::IsLevelActived), 4);
    // The flag is read when a stage is selected, so the next SelectStage sees it without a step in
    // between.
    store().set_int("NewLevel4Save", 1);
    stages.SelectStage(4);
    EXPECT_EQ(stages.Selected_Level, 4);
    EXPECT_FALSE(lock.enabled());
    stages.SelectStage(12);  // no such button
    EXPECT_EQ(stages.Selected_Level, 4);
}

TEST_F(StateOlderLists, NumberedFlagComponentsOpenTheirStage) {
    auto* type = engine::registry().find("SaveLevel3");
    // ASSERT stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(type, nullptr);
    world.add(world.create("Flag"), *type);
    world.add(world.create("Flag1"), *engine::registry().find("SaveLevel1"));
    EXPECT_EQ(store().get_int("NewLevel1Save"), 1);  // at creation
    world.step();
    EXPECT_EQ(store().get_int("NewLevel3Save"), 1);
    EXPECT_EQ(store().get_int("NewLevel2Save"), 0);
}

TEST_F(StateStageList, OverlayInstanceReadsEmptyOnceRemoved) {
    engine::SceneObject& overlay = world.create("Overlay");
    world.create("ImageLS", &overlay);
    world.add<LoadingScreen46>(overlay);
    EXPECT_TRUE(LoadingScreen46::InstanceExists(world));
    engine::SceneObject& second = world.create("Overlay2");
    // The later overlay gives way: after the step its whole object is gone and the first is still
    // the instance.
    world.add<LoadingScreen46>(second);
    world.step();
    EXPECT_EQ(LoadingScreen46::instance(world)->object().name(), "Overlay");
    EXPECT_FALSE(world.find("Overlay2"));
    world.remove(overlay);
    world.step();
    EXPECT_FALSE(LoadingScreen46::InstanceExists(world));
    LoadingScreen46::show(world);  // nothing to show: no crash
}

// Alpha rises from 0 to 1 in one second and falls back in the next. So 1.5 gives 2 - 1.5 = 0.5,
// and 3.0 is one second into the second wave, which gives 1.
TEST(StateLoadingTextPulse, TriangleWaveOfTwoSeconds) {
    for (auto [t, a] : {std::pair{0.0, 0.0f}, {0.5, 0.5f}, {1.0, 1.0f}, {1.5, 0.5f}, {2.0, 0.0f}, {3.0, 1.0f}})
        EXPECT_NEAR(LoadingText::pulse_alpha(t), a, 1e-5) << t;
}

TEST_F(StateStageList, RatingFallsBackToTheWebPageWithItsMessage) {
    auto& rate = world.add<MyketRate>(world.create("Rate"));
    engine::LogCapture log;
    rate.OpenMyketForRating();
    EXPECT_TRUE(log.contains("Failed to open Myket: "));
    EXPECT_EQ(platform::device(world).opened_urls(),
              std::vector<std::string>{std::string(market::SecondMarketWeb) + rate.packageName});
    // The count below stays at 1: a name with a quote, spaces and a semicolon opens nothing, not
    // even the web page.
    rate.packageName = "x\"; rm -rf ~";
    rate.OpenMyketForRating();
    EXPECT_EQ(platform::device(world).opened_urls().size(), 1u);
}

}  // namespace
}  // namespace state::test
