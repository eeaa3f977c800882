/*
 * Checks two outputs behind the same play, stop and update calls: one that keeps a log of what was
 * requested, and one that plays through SDL or, without a device, carries on silently. A template
 * helper drives either of them through a fixed run of frames, so both must agree on when a sound
 * ends. The SDL tests choose the driver through an environment variable, which has to be set
 * before the output is constructed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/recording_audio_output.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/log.h"

namespace engine {
namespace {

// The samples are a constant 0.25 at 44100 per second, so 0.5 s gives 22050 of them; these tests
// depend on the name and the length, not on the sound.
std::shared_ptr<const AudioClip> clip_of(const char* name, float seconds) {
    AudioClip c;
    c.name = name;
    c.samples.assign(static_cast<size_t>(seconds * 44100), 0.25f);
    return std::make_shared<const AudioClip>(std::move(c));
}

TEST(AudioRecording, RecordsWhatItWasAsked) {
    RecordingAudioOutput out;
    SourceParams engine_hum;
    engine_hum.position = {1, 2, 3};
    engine_hum.volume = 0.7f;
    engine_hum.pitch = 1.2f;
    engine_hum.loop = true;
    engine_hum.spatial_blend = 1.0f;
    const VoiceId hum = out.play(clip_of("tank_engine", 1.0f), engine_hum);
    out.play_at_point(clip_of("explosion", 1.0f), {5, 0, 9}, 0.9f);
    engine_hum.position = {2, 2, 3};
    out.set_params(hum, engine_hum);  // per-frame moves are not events
    out.stop(hum);
    out.stop(hum);  // no longer playing: nothing to record

    AudioListener listener;
    out.update(listener, 0.0f);  // unchanged listener: nothing
    listener.volume = 0.3f;
    out.update(listener, 0.0f);
    out.update(listener, 0.0f);
    listener.paused = true;
    out.update(listener, 0.0f);

    const auto& e = out.events();
    // Fatal on a wrong count, because the indexing below could otherwise run past the end.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].kind, AudioEventKind::Play);
    EXPECT_EQ(e[0].clip, "tank_engine");
    // Still the position given to play(), not the {2, 2, 3} set later: the event is a snapshot.
    EXPECT_EQ(e[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(e[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(e[0].pitch, 1.2f);
    EXPECT_TRUE(e[0].loop);
    EXPECT_EQ(e[0].spatial_blend, 1.0f);
    EXPECT_EQ(e[1].kind, AudioEventKind::PlayAtPoint);
    EXPECT_EQ(e[1].clip, "explosion");
    EXPECT_EQ(e[1].position, Vec3(5, 0, 9));
    EXPECT_FLOAT_EQ(e[1].volume, 0.9f);
    EXPECT_EQ(e[2].kind, AudioEventKind::Stop);
    EXPECT_EQ(e[2].clip, "tank_engine");
    EXPECT_EQ(e[3].kind, AudioEventKind::ListenerVolume);
    EXPECT_FLOAT_EQ(e[3].volume, 0.3f);
    EXPECT_EQ(e[4].kind, AudioEventKind::ListenerPause);
    EXPECT_TRUE(e[4].paused);
    EXPECT_EQ(out.events(AudioEventKind::PlayAtPoint, "explosion").size(), 1u);
    EXPECT_TRUE(out.events(AudioEventKind::Play, "explosion").empty());
}

// Without a device, sounds still end on frame time, and the listener pause holds them.
template <class Output>
void expect_sounds_end_with_frame_time(Output& out) {
    const VoiceId shot = out.play(clip_of("gunshot", 0.5f), {});
    SourceParams loop;
    loop.loop = true;
    const VoiceId hum = out.play(clip_of("heli_rotor", 0.2f), loop);
    AudioListener listener;
    // 29/60 s is 0.483 s, just short of the 0.5 s clip. The ten paused frames would take it to
    // 0.65 s if they counted, and the last two bring it to 31/60 = 0.517 s, just past the end.
    for (int frame = 0; frame < 29; ++frame) out.update(listener, 1.0f / 60);
    EXPECT_TRUE(out.is_playing(shot));
    listener.paused = true;
    for (int frame = 0; frame < 10; ++frame) out.update(listener, 1.0f / 60);
    EXPECT_TRUE(out.is_playing(shot));
    listener.paused = false;
    for (int frame = 0; frame < 2; ++frame) out.update(listener, 1.0f / 60);
    EXPECT_FALSE(out.is_playing(shot));
    EXPECT_TRUE(out.is_playing(hum));
}

TEST(AudioRecording, AnEndlessRunKeepsOnlyTheNewestRequests) {
    RecordingAudioOutput out;
    const auto shot = clip_of("gunshot", 0.01f);
    // The x coordinate carries the request number, so the tail of the log shows which requests
    // survived and in what order.
    for (int i = 0; i < 100000; ++i) out.play_at_point(shot, {static_cast<float>(i), 0, 0}, 1.0f);
    out.play_at_point(clip_of("explosion", 0.01f), {0, 0, 0}, 1.0f);
    ASSERT_LE(out.events().size(), size_t{65536});
    EXPECT_GE(out.events().size(), size_t{32768});
    EXPECT_EQ(out.events().back().clip, "explosion");
    EXPECT_EQ(out.events()[out.events().size() - 2].position.x, 99999.0f);
}

TEST(AudioRecording, SoundsEndWithFrameTime) {
    RecordingAudioOutput out;
    expect_sounds_end_with_frame_time(out);
}

// Sets an environment variable for one test and restores it after.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned. The name is kept only as a pointer, so it must outlive the object, as a literal
    // does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset before, which is not the same as set to
        // an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

template <class Predicate>
bool within_two_seconds(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(AudioSdl, DummyDeviceRunsTheMixerOnItsThread) {
    // Declared before the output so that SDL finds it at start-up, and destroyed after it.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioOutput out;
    ASSERT_TRUE(out.is_open());
    {
        LogCapture log;
        SdlAudioOutput second;  // one device per process
        EXPECT_FALSE(second.is_open());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    SourceParams loop;
    loop.loop = true;
    const VoiceId hum = out.play(clip_of("jet_engine", 0.05f), loop);
    const VoiceId click = out.play(clip_of("ui_click", 0.05f), {});
    // Counted from here because the device thread may have mixed buffers already. No update() runs
    // during either wait, so the progress and the end of the click come from that thread.
    const auto start = out.buffers_mixed();
    EXPECT_TRUE(within_two_seconds([&] { return out.buffers_mixed() >= start + 3; }));
    EXPECT_TRUE(within_two_seconds([&] { return !out.is_playing(click); }));
    out.update({}, 1.0f / 60);
    EXPECT_TRUE(out.is_playing(hum));
}

TEST(AudioSdl, NoDeviceLogsOnceAndGoesOnSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    SdlAudioOutput out;
    EXPECT_FALSE(out.is_open());
    expect_sounds_end_with_frame_time(out);
    out.stop(out.play(clip_of("coin", 0.1f), {}));
    out.play_at_point(clip_of("explosion", 0.1f), {0, 0, 10}, 1.0f);
    // One line has to cover the failed open and the calls made after it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("no sound device"));
}

}  // namespace
}  // namespace engine
