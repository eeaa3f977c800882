// The stages' sound helpers: bullets whizzing past, ambient clips, sounds after a delay or
// at a shot, loops near the player, and objects that ride along.
#include "engine/physics/components/contact.h"
#include "hud/SoundOfBullet.h"
#include "hud/sound_helpers.h"
#include "hud_fixture.h"

namespace hud::test {
namespace {

using Kind = engine::AudioEventKind;

// Shared ground for the sound tests: named clips are registered up front, and the tests step the
// world and count entries in the recorded audio events. The counts add up over a whole test unless
// clear_events() is called, so later checks include earlier plays.
class SoundHelpers : public HudTest {
protected:
    SoundHelpers() {
        for (const char* clip : {"near", "far", "wind", "birds", "siren", "shot"}) add_clip(clip, 0.5f);
    }
    size_t plays(Kind kind, const char* clip) { return audio_out().events(kind, clip).size(); }
    engine::SceneObject& manager() {
        engine::SceneObject& m = world.create("AudioManager");
        world.add<AudioManager>(m);
        return m;
    }
    // Counts the texture draws in the current GUI list, whatever their image. It stands for the
    // number of cracked glasses only while nothing else in the world draws a texture.
    size_t glasses() {
        size_t n = 0;
        for (const auto& c : drawn()) n += c.kind == engine::GuiDrawCommand::Kind::Texture;
        return n;
    }
};

TEST_F(SoundHelpers, ABulletPassingNearCracksTheGlassFarWhizzesAndFurtherIsSilent) {
    struct Case {
        float miss;  // metres the bullet's line passes from the player
        size_t near, far;
        bool glass;
    };
    for (const Case c : {Case{3, 1, 0, true}, Case{12, 0, 1, false}, Case{20, 0, 0, false}}) {
        SCOPED_TRACE(c.miss);
        // The event record outlives the bullet, so without clearing it the plays of one case would
        // be added to the next.
        audio_out().clear_events();
        engine::SceneObject& player = world.create("Player");
        player.set_tag("Player");
        engine::SceneObject& bullet = world.create("Bullet");
        // The bullet starts 40 m to one side, with its line offset by the miss distance in z.
        // Sixty moves of 80/60 m take it to x = 40, and it is level with the player, at the
        // origin, after the thirtieth.
        bullet.transform().set_position({-40, 0, c.miss});
        auto& sound = world.add<SoundOfBullet>(bullet);
        sound.BulletSoundNear = "near";
        sound.BulletSoundFar = "far";
        sound.bulletOnWindow = engine::Sprite{"white", {}};
        world.step();
        for (int i = 0; i < 60; ++i) {  // 80 m at 80 m/s, passing at the middle
            bullet.transform().set_position(bullet.transform().position() + engine::Vec3(80.0f / 60, 0, 0));
            world.step();
        }
        EXPECT_EQ(plays(Kind::PlayAtPoint, "near"), c.near);
        EXPECT_EQ(plays(Kind::PlayAtPoint, "far"), c.far);
        EXPECT_EQ(sound.available, c.glass);
        EXPECT_EQ(glasses(), c.glass ? 1u : 0u);
        if (c.glass) {
            // These reads come before the bullet is removed, because the component belongs to it.
            EXPECT_GE(sound.sizeOfImage, 100);
            EXPECT_LE(sound.sizeOfImage, 200);
            world.remove(bullet);  // the bullet goes at once: the glass stays its four seconds
            // The middle of the flight was half a second before the loop ended, so this reaches
            // about 3 s after it, with the glass still up. The next 1.1 s bring it to about 4.1 s,
            // past the four seconds.
            world.step_seconds(2.5f);
            EXPECT_EQ(glasses(), 1u);
            world.step_seconds(1.1f);  // four seconds after the pass, half a second after the middle
            EXPECT_EQ(glasses(), 0u);
        } else {
            world.remove(bullet);
        }
        // The next case makes its own tagged Player, so this one has to go first or two would be
        // found.
        world.remove(player);
        world.step();
    }
}

TEST_F(SoundHelpers, ABulletWithoutClipsOrPlayerIsSilentAndGoesAfterFifteenSeconds) {
    engine::SceneObject& bullet = world.create("Bullet");
    world.add<SoundOfBullet>(bullet);
    // The two steps straddle the fifteen-second life: still there at 14.9 s, gone by 15.1 s.
    world.step_seconds(14.9f);
    EXPECT_TRUE(world.find("Bullet"));
    world.step_seconds(0.2f);
    EXPECT_FALSE(world.find("Bullet"));
    EXPECT_TRUE(audio_out().events(Kind::PlayAtPoint).empty());
}

TEST_F(SoundHelpers, TheAmbientPlayerPlaysARandomClipAtRandomIntervals) {
    auto& ambient = world.add<RandomAudioPlayer>(world.create("Ambient"));
    ambient.clips = {"wind", "birds"};
    world.step();
    EXPECT_EQ(plays(Kind::Play, "wind") + plays(Kind::Play, "birds"), 1u) << "one on start";
    world.step_seconds(50);
    const size_t played = plays(Kind::Play, "wind") + plays(Kind::Play, "birds");
    // The gaps run from 2 to 5 seconds. Fifty seconds of the longest gaps give 10 plays and of the
    // shortest 25, each on top of the one at the start; the upper bound allows one more for a play
    // right at the end. So the count lies between 11 and 27.
    EXPECT_GE(played, 1u + 50 / 5);
    EXPECT_LE(played, 1u + 50 / 2 + 1);
    EXPECT_GT(plays(Kind::Play, "wind"), 0u);
    EXPECT_GT(plays(Kind::Play, "birds"), 0u);

    auto& empty = world.add<RandomAudioPlayer>(world.create("Quiet"));
    // Ten seconds is at least two of the longest gaps, so the player with no clips comes to its
    // turn more than once and has to get through it.
    world.step_seconds(10);
    EXPECT_TRUE(empty.clips.empty());
}

TEST_F(SoundHelpers, DelayedAndShotSoundsGoThroughTheSoundPlayerOrStaySilent) {
    manager();
    auto& later = world.add<playAudioAfterTime>(world.create("Later"));
    later.Sound = "siren";
    auto& shot = world.add<ShootAudio>(world.create("Shell"));
    shot.Sound = "shot";
    world.step();
    EXPECT_EQ(plays(Kind::Play, "shot"), 1u);
    // The default delay is 15 seconds. The siren is still silent after 14.8 s and has played by
    // 15.1 s, while the shot was heard on the first step.
    world.step_seconds(14.8f);
    EXPECT_EQ(plays(Kind::Play, "siren"), 0u);
    world.step_seconds(0.3f);
    EXPECT_EQ(plays(Kind::Play, "siren"), 1u);
    // Longer than a second full delay, so a timer that started over would show up as another play.
    world.step_seconds(20);
    EXPECT_EQ(plays(Kind::Play, "siren"), 1u) << "once";
    EXPECT_NEAR(audio_out().events(Kind::Play, "siren").back().volume, 0.5f, 1e-4);

    // Without the sound player, or without a clip, nothing plays and nothing breaks.
    world.remove(world.object("AudioManager"));
    world.step();
    world.add<ShootAudio>(world.create("Shell2")).Sound = "shot";
    world.add<ShootAudio>(world.create("Shell3"));
    auto& quiet = world.add<playAudioAfterTime>(world.create("Later2"));
    quiet.delay = 0.1f;
    quiet.Sound = "siren";
    world.step_seconds(1);
    // The record was not cleared, so the 1 in each check is the play from the first half of the
    // test; the new shells and the new delayed sound added none.
    EXPECT_EQ(plays(Kind::Play, "shot"), 1u);
    EXPECT_EQ(plays(Kind::Play, "siren"), 1u);
    // The sound counts as played although nobody was there to play it, so it is not held back for
    // a sound player that turns up later.
    EXPECT_TRUE(quiet.played);
}

TEST_F(SoundHelpers, ALoopNearThePlayerFadesWithDistanceAndStopsBeyondIt) {
    // Only the second of the two player names exists, so finding the player below shows that the
    // lookup falls back to it.
    engine::SceneObject& player = world.create("ShooterTankPowerFire");  // no "ShooterTankPower" here
    engine::SceneObject& siren = world.create("Siren");
    auto& near = world.add<playAudioIfNear>(siren);
    near.Sound = "siren";
    near.distance = 100;
    near.volume = 0.5f;
    world.step();
    ASSERT_EQ(near.player.get(), &player);
    engine::AudioSource* source = near.audio.get();
    ASSERT_NE(source, nullptr);
    struct Case {
        float at;  // metres from the player
        bool playing;
        float volume;
    };
    // The loudness falls in a straight line from 1 beside the player to the volume field, 0.5, at
    // the full distance: 40 of 100 m gives 1 - 0.4 * 0.5 = 0.8, and 80 m gives 0.6. The case out
    // of range comes last, so the loop runs unbroken through the others and the single play event
    // checked afterwards holds. Its volume of 0 is not compared.
    for (const Case c : {Case{40, true, 0.8f}, Case{80, true, 0.6f}, Case{0, true, 1}, Case{120, false, 0}}) {
        SCOPED_TRACE(c.at);
        siren.transform().set_position({c.at, 0, 0});
        world.step(3);
        EXPECT_EQ(source->is_playing(), c.playing);
        if (c.playing) {
            EXPECT_NEAR(source->volume, c.volume, 1e-4);
        }
    }
    EXPECT_EQ(plays(Kind::Play, "siren"), 1u) << "started once, not every frame";
    near.distance = 0;  // never heard
    // One metre is already beyond a distance of zero, so even a source almost on top of the player
    // stays off.
    siren.transform().set_position({1, 0, 0});
    world.step(3);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(SoundHelpers, WhatTouchesGetChildRidesAlong) {
    engine::SceneObject& lift = world.create("Lift");
    auto& carrier = world.add<GetChild>(lift);
    engine::SceneObject& crate = world.create("Crate");
    engine::Contact contact;
    contact.other = &crate;
    // The contact is handed over directly, with no collision to set up. The crate must become a
    // child of the lift, which is what makes it move along, and be remembered in go.
    carrier.on_contact_enter(contact);
    EXPECT_EQ(crate.transform().parent(), &lift);
    EXPECT_EQ(carrier.go.get(), &crate);
}

}  // namespace
}  // namespace hud::test

namespace hud::test {
namespace {

// What the stage kit gives every stage: an ambient player in the frame, generators, sirens
// and fires heard near the player, and enemy shots that are heard and whizz past.
TEST_F(SoundHelpers, TheKitsStagesSoundAlive) {
    world.load_scene_now("stage1");
    world.step();
    auto* ambient = world.object("Ambient").get_component<RandomAudioPlayer>();
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->clips.size(), 2u);
    // Either clip may be picked at the start, so the two counts are added and only the total is
    // fixed.
    EXPECT_EQ(plays(Kind::Play, "ambient_wind") + plays(Kind::Play, "ambient_far_gunfire"), 1u);
    std::vector<playAudioIfNear*> loops;
    world.find_components(loops);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(loops.empty()) << "the barracks' generators";
    size_t sirens = 0;
    for (const playAudioIfNear* loop : loops) {
        EXPECT_EQ(loop->player.get(), world.find("ShooterTankPowerFire"));
        sirens += loop->Sound.name() == "alarm";
    }
    EXPECT_GT(sirens, 0u) << "the watchtowers' sirens";

    // The template is only loaded and its components read; no shot is fired, so this checks how
    // the kit sets it up and not how it sounds.
    const engine::Ref<engine::SceneObject> shot = world.load_template("projectiles/HeliShot");
    ASSERT_TRUE(shot);
    EXPECT_NE(shot->get_component<SoundOfBullet>(), nullptr);
    EXPECT_EQ(shot->get_component<ShootAudio>()->Sound.name(), "rocket_launch");
    const engine::Ref<engine::SceneObject> flames = world.load_template("effects/Flames");
    ASSERT_TRUE(flames);
    EXPECT_EQ(flames->get_component<playAudioIfNear>()->Sound.name(), "fire_crackle");
}

}  // namespace
}  // namespace hud::test
