/*
 * Loads audio components from JSON into a test world and checks both what they ask of the sound
 * output and what keeps playing. A source's calls go through the audio system to a recording
 * output, which keeps a list of events and a mixer with the state of each voice. Tests read the
 * events for what was requested and the mixer for voices and levels. Positions and listener
 * changes reach the mixer when the world steps, so level checks follow a step, while plays are
 * recorded at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/testing/world.h"

#include "game_assets.h"

namespace engine {
namespace {

class AudioComponents : public ::testing::Test {
protected:
    // The comma turns a call without a result into a bool initializer, so registration runs as the
    // first member is set up. The members below depend on each other in the order they are
    // declared.
    bool registered = (register_engine_audio(), true);  // before the world is built
    testing::World world{game_assets()};
    AudioSystem& audio_system = install_audio(world);
    // The cast is unchecked: it relies on install_audio giving this world a RecordingAudioOutput.
    RecordingAudioOutput& out = static_cast<RecordingAudioOutput&>(audio_system.output());

    // One object with one AudioSource, from the fields of its component.
    AudioSource& source(const std::string& name, const std::string& fields, Vec3 at = Vec3(0.0f)) {
        // The fields are pasted in as raw JSON after a comma, so they can't be empty. A sound
        // played on awake is recorded by the time this returns, without a frame. The name must be
        // unique, as the object is looked up by it.
        world.load_objects(R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", )" +
                           fields + "}]}");
        SceneObject& o = world.object(name);
        o.transform().set_position(at);
        return *o.get_component<AudioSource>();
    }
    // Channel gains the output would apply to the source's clip now.
    float level(const AudioSource& s) const {
        // A voice the mixer doesn't know counts as silence. Both channels are added, so a sound
        // off to one side still gives one number to compare.
        const SourceState* state = out.mixer().state(s.voice());
        if (!state) return 0.0f;
        const ChannelGains g = gains(state->params, audio_system.listener());
        return g.left + g.right;
    }
};

TEST_F(AudioComponents, PlayOnAwakeRecordsTheClipAndItsSettings) {
    struct Case {
        const char* fields;
        float volume, spatial_blend;
        bool loop;
    };
    // The second case leaves out volume, loop and spatial_blend, so it checks their defaults: full
    // volume, no loop, and 2D.
    const Case cases[] = {
        {R"("clip": "tank_engine", "volume": 0.4, "loop": true, "spatial_blend": 1)", 0.4f, 1.0f, true},
        {R"("clip": "ui_click")", 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        out.clear_events();
        AudioSource& s = source("src", c.fields, Vec3(3, 0, 4));
        const auto plays = out.events(AudioEventKind::Play);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].clip, s.clip.name());
        EXPECT_FLOAT_EQ(plays[0].volume, c.volume);
        EXPECT_EQ(plays[0].loop, c.loop);
        EXPECT_FLOAT_EQ(plays[0].spatial_blend, c.spatial_blend);
        EXPECT_TRUE(s.is_playing());
        world.remove(s.object());
        world.step();
    }
    out.clear_events();
    AudioSource& quiet = source("quiet", R"("clip": "ui_click", "play_on_awake": false)");
    EXPECT_TRUE(out.events(AudioEventKind::Play).empty());
    EXPECT_FALSE(quiet.is_playing());
}

TEST_F(AudioComponents, StopDisableDeactivateAndRemovalEndTheSound) {
    struct Case {
        const char* how;
        void (*end)(testing::World&, AudioSource&);
    };
    const Case cases[] = {
        {"Stop", [](testing::World&, AudioSource& s) { s.Stop(); }},
        {"disable", [](testing::World&, AudioSource& s) { s.set_enabled(false); }},
        {"deactivate", [](testing::World&, AudioSource& s) { s.object().set_active(false); }},
        {"remove", [](testing::World& w, AudioSource& s) { w.remove(s.object()); }},
        {"message", [](testing::World& w, AudioSource& s) { w.send_message(s.object(), "Stop"); }},
    };
    // The clip loops and can't end by itself, so the one Stop event comes from the case's own
    // action. Sources of earlier cases stay in the world, except the removed one, and the count of
    // 0 covers them too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        out.clear_events();
        AudioSource& s = source(c.how, R"("clip": "tank_engine", "loop": true)");
        world.step();
        c.end(world, s);
        world.step();
        EXPECT_EQ(out.events(AudioEventKind::Stop, "tank_engine").size(), 1u);
        EXPECT_EQ(out.mixer().playing_voices(), 0);
    }
}

TEST_F(AudioComponents, EnablingAgainPlaysOnAwakeAgain) {
    AudioSource& s = source("src", R"("clip": "tank_engine", "loop": true)");
    s.set_enabled(false);
    // No frame runs between off and on, yet it counts as a new awake: one play from loading, one
    // from here.
    s.set_enabled(true);
    EXPECT_EQ(out.events(AudioEventKind::Play, "tank_engine").size(), 2u);
    EXPECT_TRUE(s.is_playing());
}

TEST_F(AudioComponents, ThreeDSourcesFadeWithDistanceFromTheListenerObject) {
    world.load_objects(R"({"name": "Camera", "position": [100, 0, 0], "components": [{"type": "AudioListener"}]})");
    const std::string looped = R"("clip": "tank_engine", "loop": true, "spatial_blend": 1)";
    AudioSource& near = source("near", looped, Vec3(102, 0, 0));
    AudioSource& far = source("far", looped, Vec3(100, 0, 60));
    // This one is over 400 units from the camera, against 2 for near and 60 for far, and is still
    // the loudest, because spatial_blend defaults to 0 and distance is then ignored.
    AudioSource& flat = source("flat", R"("clip": "tank_engine", "loop": true)", Vec3(0, 0, 400));
    world.step();
    EXPECT_EQ(audio_system.listener().position, Vec3(100, 0, 0));
    EXPECT_GT(level(near), 2.0f * level(far));
    EXPECT_GT(level(far), 0.0f);
    EXPECT_GT(level(flat), level(near));  // 2D: no distance at all

    // One unit from the camera against two for near, so the order of the two levels turns round.
    far.transform().set_position(Vec3(101, 0, 0));  // sources are followed every frame
    world.step();
    EXPECT_GT(level(far), level(near));

    world.object("Camera").get_component<AudioListenerComponent>()->set_enabled(false);
    world.step();
    EXPECT_EQ(audio_system.listener().position, Vec3(0.0f));  // no listener: the origin
    EXPECT_GT(level(flat), level(near));
}

TEST_F(AudioComponents, ListenerVolumeAndPauseAreRecordedAndPauseHoldsSources) {
    AudioSource& held = source("held", R"("clip": "gunshot")");
    AudioSource& typing = source("typing", R"("clip": "gunshot", "ignore_listener_pause": true)");
    AudioListenerComponent::set_volume(world, 0.3f);
    AudioListenerComponent::set_pause(world, true);
    world.step_seconds(0.1f);
    // Taken with the pause already in force, so the second that follows must not move it. The
    // other source ignores the pause and runs to its end in that time.
    const float held_at = held.time();
    world.step_seconds(1.0f);  // longer than the clip

    ASSERT_EQ(out.events(AudioEventKind::ListenerVolume).size(), 1u);
    EXPECT_FLOAT_EQ(out.events(AudioEventKind::ListenerVolume)[0].volume, 0.3f);
    ASSERT_EQ(out.events(AudioEventKind::ListenerPause).size(), 1u);
    EXPECT_TRUE(out.events(AudioEventKind::ListenerPause)[0].paused);
    EXPECT_FLOAT_EQ(AudioListenerComponent::volume(world), 0.3f);
    EXPECT_TRUE(AudioListenerComponent::pause(world));
    EXPECT_TRUE(held.is_playing());
    EXPECT_FLOAT_EQ(held.time(), held_at);
    EXPECT_FALSE(typing.is_playing());

    audio_system.set_listener_paused(false);
    world.step_seconds(1.0f);
    EXPECT_FALSE(held.is_playing());
    EXPECT_EQ(out.events(AudioEventKind::ListenerPause).size(), 2u);
}

TEST_F(AudioComponents, IgnoringTheListenerVolumeKeepsTheSourcesOwnLevel) {
    AudioSource& plain = source("plain", R"("clip": "tank_engine", "loop": true, "volume": 0.2)");
    AudioSource& menu = source("menu", R"("clip": "tank_engine", "loop": true, "volume": 0.2,
                                          "ignore_listener_volume": true)");
    world.step();
    // Both sources have the same clip and volume, so this level, taken before the listener volume
    // changes, is the reference for both: plain falls to half of it, menu stays.
    const float full = level(plain);
    audio_system.set_listener_volume(0.5f);
    world.step();
    EXPECT_NEAR(level(plain), 0.5f * full, 1e-5f);
    EXPECT_NEAR(level(menu), full, 1e-5f);
}

TEST_F(AudioComponents, PlayClipAtPointRecordsAOneShotThere) {
    audio_system.play_clip_at_point("explosion", Vec3(5, 0, 9), 0.7f);
    const auto shots = out.events(AudioEventKind::PlayAtPoint, "explosion");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].position, Vec3(5, 0, 9));
    EXPECT_FLOAT_EQ(shots[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(shots[0].spatial_blend, 1.0f);
    EXPECT_EQ(out.mixer().playing_voices(), 1);
}

TEST_F(AudioComponents, UnknownClipIsLoggedOnceAndPlaysNothing) {
    LogCapture log;
    AudioSource& s = source("src", R"("play_on_awake": false)");
    s.clip = ClipRef("no_such_clip_in_components_test");  // set in code: logged, never thrown
    s.Play();
    s.play_one_shot("no_such_clip_in_components_test");
    audio_system.play_clip_at_point("no_such_clip_in_components_test", Vec3(0.0f));
    world.step();
    // Three different calls asked for the missing clip, from the source and from the system. None
    // leaves an event, and together they log a single line.
    EXPECT_TRUE(out.events().empty());
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) {
                                return l.find("no_such_clip_in_components_test") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(log.contains("\"src\""));  // names the source that asked first

    // In a file a clip is the name of a recipe; anything else fails the load at its path.
    for (const char* clip : {"5", R"("no_such_clip_in_a_file")"}) {
        try {
            world.load_objects(std::string(R"({"name": "bad", "components": [{"type": "AudioSource", "clip": )") +
                               clip + "}]}");
            FAIL() << "loaded " << clip << " as a clip";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("/0/components/0/clip"), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioComponents, ClipsEndOnRealFrameTimeEvenWhenTimeIsStopped) {
    AudioSource& s = source("src", R"("clip": "gunshot")");
    const float length = s.clip.resolve(world)->length();
    world.time().set_scale(0.0f);  // a pause menu: sound still runs on real time
    world.step_seconds(length / 2);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), length / 2, 2 * testing::World::frame_time);
    // Two frames beyond the length make up for stepping in whole frames. Once the clip has ended,
    // time() goes back to 0 instead of staying at the length.
    world.step_seconds(length / 2 + 2 * testing::World::frame_time);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0f);

    // The source's own clip is over and the time scale is still 0, yet a one-shot makes it count
    // as playing until that sound ends.
    s.play_one_shot("ui_click", 0.5f);
    EXPECT_TRUE(s.is_playing());
    EXPECT_FLOAT_EQ(out.events(AudioEventKind::Play, "ui_click").at(0).volume, 0.5f);
    EXPECT_FALSE(out.events(AudioEventKind::Play, "ui_click").at(0).loop);
    world.step_seconds(0.2f);
    EXPECT_FALSE(s.is_playing());

    s.play_one_shot("gunshot");
    s.Stop();  // ends one-shots too
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(out.mixer().playing_voices(), 0);
}

TEST_F(AudioComponents, PauseHoldsTheClipAndLoopsWrap) {
    AudioSource& s = source("src", R"("clip": "alarm", "loop": true)");  // 1 s
    world.step_seconds(0.5f);
    s.Pause();
    const float at = s.time();
    world.step_seconds(2.0f);
    EXPECT_FALSE(s.is_playing());
    EXPECT_FLOAT_EQ(s.time(), at);
    s.UnPause();
    // The two paused seconds don't count: 0.5 + 0.75 = 1.25 s, which wraps in the one-second clip
    // to about 0.25.
    world.step_seconds(0.75f);
    EXPECT_TRUE(s.is_playing());
    EXPECT_GT(s.time(), 0.0f);
    EXPECT_LT(s.time(), 0.5f);  // went round once
}

}  // namespace
}  // namespace engine
