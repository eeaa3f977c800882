// The incoming-missile warning and the scene's shared sound player.
#include "hud/warningAudioBlinker.h"
#include "hud_fixture.h"
#include "platform/RtlText.h"

namespace hud::test {
namespace {

// The fixture puts a label and the blinker on one object, with an AudioManager made beforehand to
// play the beep. The tests step the world and read the label's enabled state together with the
// recorded plays; beeps() counts from the start of the test, so a later phase has to subtract what
// came before.
class HudWarning : public HudTest {
protected:
    HudWarning() {
        add_clip("beep");
        world.add<AudioManager>(world.create("AudioManager"));
        engine::SceneObject& h = world.create("Hoshdar");
        text = &world.add<platform::RtlText>(h);
        text->set_text("هشدار!");
        blinker = &world.add<warningAudioBlinker>(h);
        blinker->sound = "beep";
    }
    size_t beeps() { return audio_out().events(engine::AudioEventKind::Play, "beep").size(); }
    // Needs at least one beep on record, since back() on an empty list is undefined.
    float last_beep_volume() { return audio_out().events(engine::AudioEventKind::Play, "beep").back().volume; }
    platform::RtlText* text = nullptr;
    warningAudioBlinker* blinker = nullptr;
};

TEST_F(HudWarning, OnHalfASecondOffHalfASecondBeepingEachTimeItComesOn) {
    struct Sample {
        float at;  // seconds since start
        bool shown;
        size_t beeps;
    };
    // The samples lie 0.05 s to either side of the half-second changes. The warning is already on
    // at the start, without a beep; the beeps come at 1.0 and 2.0, when it turns on again.
    const Sample samples[] = {{0.45f, true, 0}, {0.55f, false, 0}, {0.95f, false, 0},
                              {1.05f, true, 1}, {1.55f, false, 1}, {2.05f, true, 2}};
    float now = 0;
    for (const Sample& s : samples) {
        // The sample times are absolute, so the world steps by the difference from the last one.
        world.step_seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(text->enabled(), s.shown) << s.at;
        EXPECT_EQ(blinker->isVisible, s.shown) << s.at;
        EXPECT_EQ(beeps(), s.beeps) << s.at;
    }
    EXPECT_NEAR(last_beep_volume(), 0.5f, 1e-4);
    EXPECT_EQ(text->text(), "هشدار!");  // the text is its own, not warningText
}

// What the enemy missile does to the display as it closes in: claims it, speeds the
// blink and raises the volume with the distance, and lets it go when it is destroyed.
TEST_F(HudWarning, AnIncomingMissileBeepsLouderAndFasterThenTheWarningGoes) {
    // The display begins unclaimed, as it is when no missile is near.
    blinker->set_enabled(false);
    world.step();
    const float warning_distance = 500;
    auto missile_at = [&](float d) {
        text->set_text("موشک" + std::string(" فاصله ") + std::to_string(static_cast<int>(d)) + "متر");
        blinker->set_enabled(true);
        // At 400 this gives 1 - 0.8 + 0.2 = 0.4, and at 100 it gives 1 - 0.2 + 0.2 = 1.0. Below
        // 100 the sum would pass 1.
        blinker->volume = 1 - d / warning_distance + 0.2f;
        blinker->blinkingTime = d / warning_distance;
    };
    missile_at(400);  // 0.8 s on, 0.8 s off
    world.step_seconds(3.3f);
    const size_t far_beeps = beeps();
    // On at 0, off at 0.8, on at 1.6 with a beep, off at 2.4, on at 3.2 with a beep: two within
    // 3.3 s.
    EXPECT_EQ(far_beeps, 2u);
    EXPECT_NEAR(last_beep_volume(), 0.4f, 1e-4);

    missile_at(100);  // 0.2 s on, 0.2 s off
    world.step_seconds(3.3f);
    // A steady 0.4 s cycle fits eight times into 3.3 s; the lower bound of 6 leaves room for the
    // phase the blinker was in when its time changed.
    EXPECT_GE(beeps() - far_beeps, 6u);  // one every 0.4 s, against one every 1.6 s
    EXPECT_NEAR(last_beep_volume(), 1.0f, 1e-4);  // 1.0 + 0.2, at most full volume

    blinker->set_enabled(false);  // the missile is gone
    const size_t at_end = beeps();
    world.step_seconds(2);
    EXPECT_EQ(beeps(), at_end);
    // Disabling the blinker must also hide the label, whichever half of the blink it was in.
    EXPECT_FALSE(text->enabled());
}

TEST_F(HudWarning, WithoutASoundPlayerOrASoundItOnlyBlinks) {
    world.remove(world.object("AudioManager"));
    // By 1.1 s the warning has come on for the second time, so a beep would have been due.
    world.step_seconds(1.1f);
    EXPECT_EQ(beeps(), 0u);
    EXPECT_TRUE(text->enabled());
    // Now the other half: a sound player is there again, but the blinker has no clip to give it.
    blinker->sound = engine::ClipRef();
    world.add<AudioManager>(world.create("AudioManager2"));
    world.step_seconds(1.1f);
    EXPECT_EQ(beeps(), 0u);
}

// ---------------------------------------------------------------- the sound player

using AudioManagerTest = HudWarning;

// The alias gives these tests a suite name of their own while they reuse the fixture's manager and
// its "beep" clip.
TEST_F(AudioManagerTest, PlaySoundWaitsForTheSourceOneShotsPlayOverIt) {
    add_clip("long", 2.0f);
    AudioManager& m = AudioManager::Instance(world).require();
    m.PlaySound("long", 0.3f);
    world.step();
    m.PlaySound("long", 0.3f);  // still playing: nothing
    // Another clip is turned away as well: PlaySound starts nothing while its one source is busy.
    m.PlaySound("beep", 0.3f);
    EXPECT_EQ(audio_out().events(engine::AudioEventKind::Play, "long").size(), 1u);
    EXPECT_EQ(beeps(), 0u);
    EXPECT_NEAR(audio_out().events(engine::AudioEventKind::Play, "long")[0].volume, 0.3f, 1e-4);
    m.PlaySoundOneShot("beep", 0.6f);
    EXPECT_EQ(beeps(), 1u);
    m.StopSound();
    world.step();
    EXPECT_FALSE(m.audioSource->is_playing());
    m.PlaySound("beep", 1);
    // One from the one-shot and one from this call, which is accepted because StopSound freed the
    // source.
    EXPECT_EQ(beeps(), 2u);
}

TEST_F(AudioManagerTest, TheFirstManagerServesASecondRemovesItselfTheNextTakesOver) {
    engine::SceneObject& first = world.object("AudioManager");
    ASSERT_EQ(AudioManager::Instance(world).get(), first.get_component<AudioManager>());
    // The test added just the AudioManager, so the manager must have provided its own source.
    ASSERT_NE(first.get_component<engine::AudioSource>(), nullptr);

    // Held as a Ref because the object is about to remove itself; the Ref then tests false, where
    // a plain reference would dangle.
    engine::Ref<engine::SceneObject> second = world.create("SecondManager").ref();
    world.add<AudioManager>(*second);
    world.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance(world).get(), first.get_component<AudioManager>());

    world.remove(first);
    world.step();
    EXPECT_FALSE(AudioManager::Instance(world));
    engine::SceneObject& next = world.create("NextScenesManager");
    AudioManager& m = world.add<AudioManager>(next);
    world.step();
    EXPECT_EQ(AudioManager::Instance(world).get(), &m);
    // With the first manager gone the place is free, so the newcomer must not take itself for a
    // duplicate.
    EXPECT_FALSE(next.removal_pending());
}

}  // namespace
}  // namespace hud::test
