/*
 * Tests the mixer without a device by pulling interleaved stereo buffers from it and reading the
 * numbers. The spatial tests call the attenuation, pan and gain functions directly; the others
 * play synthetic clips and render them. Constant clips make an output sample equal to the sum of
 * the voices' gains, so a single sample shows who is heard and how loud. Listener changes go in
 * through update() and show up in the next mix, so the order of update, play and render matters.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kCentre = 0.70710678f;  // constant-power pan gain at the centre

// A stereo clip gets the negated value on the right, the odd samples of each interleaved pair, so
// swapped or merged channels would show in the output.
std::shared_ptr<const AudioClip> constant_clip(float value, size_t frames, int channels = 1) {
    AudioClip c;
    c.name = "constant";
    c.channels = channels;
    c.samples.assign(frames * static_cast<size_t>(channels), value);
    if (channels == 2)
        for (size_t i = 1; i < c.samples.size(); i += 2) c.samples[i] = -value;
    return std::make_shared<const AudioClip>(std::move(c));
}

// 50 whole cycles in 0.1 s, so it loops without a seam.
std::shared_ptr<const AudioClip> sine_clip() {
    AudioClip c;
    c.name = "sine";
    for (int i = 0; i < 4410; ++i)
        c.samples.push_back(std::sin(2.0f * std::numbers::pi_v<float> * 500.0f * i / 44100.0f));
    return std::make_shared<const AudioClip>(std::move(c));
}

// Mixes `frames` in callback-sized buffers, as the device would ask for them.
std::vector<float> render(Mixer& mixer, int frames, int buffer = 512) {
    // Two floats per frame. The last buffer is cut to what remains: 1000 frames are mixed as 512
    // and then 488. The mixer keeps its state between calls, so a second render continues where
    // the first stopped.
    std::vector<float> out(2 * static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += buffer)
        mixer.mix(out.data() + 2 * done, std::min(buffer, frames - done));
    return out;
}

float channel_rms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2)
        sum += stereo[i] * stereo[i];
    return static_cast<float>(std::sqrt(sum / double(stereo.size() / 2)));
}

// Looks at the left channel and counts exact non-zero samples, so it measures duration only for
// clips that never pass through zero, such as the constant ones.
int sounding_frames(const std::vector<float>& stereo) {
    int n = 0;
    for (size_t i = 0; i < stereo.size(); i += 2) n += stereo[i] != 0.0f;
    return n;
}

SourceParams at(Vec3 position, float spatial_blend = 1.0f) {
    SourceParams p;
    p.position = position;
    p.spatial_blend = spatial_blend;
    return p;
}

TEST(MixerSpatial, AttenuationRollsOffWithDistance) {
    // Expected levels are the minimum distance over the actual one, held at 1 inside the minimum:
    // 10 m gives 1/10, and 400 m with a minimum of 10 gives 10/400 = 0.025. The blend mixes that
    // with full level, so 0.5 at 10 m is 0.5 + 0.5 * 0.1 = 0.55. The last row has a maximum below
    // the minimum and expects full level.
    struct Case {
        float distance, blend, expected;
        float min_distance = 1.0f, max_distance = 500.0f;
    };
    // Past the maximum distance the level holds at what it reached there.
    for (const Case c : {Case{0.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 1.0f}, Case{10.0f, 1.0f, 0.1f},
                         Case{400.0f, 1.0f, 0.0025f}, Case{600.0f, 1.0f, 0.002f},
                         Case{600.0f, 0.0f, 1.0f}, Case{10.0f, 0.5f, 0.55f},
                         Case{400.0f, 1.0f, 0.025f, 10.0f, 400.0f}, Case{401.0f, 1.0f, 0.025f, 10.0f, 400.0f},
                         Case{5000.0f, 1.0f, 0.025f, 10.0f, 400.0f}, Case{50.0f, 1.0f, 1.0f, 10.0f, 5.0f}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, blend " << c.blend << ", " << c.min_distance << "/"
                                        << c.max_distance);
        SourceParams p = at({0, 0, c.distance}, c.blend);
        p.min_distance = c.min_distance;
        p.max_distance = c.max_distance;
        EXPECT_NEAR(attenuation(p, Vec3(0)), c.expected, 1e-6f);
    }
}

TEST(MixerSpatial, PanFollowsTheListenersRight) {
    AudioListener facing_z;
    AudioListener facing_x;  // turned right: its right is -z
    facing_x.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    AudioListener moved;
    moved.position = {10, 0, 0};
    // The listener is held by reference, so the listeners above must outlive the table.
    struct Case {
        Vec3 source;
        const AudioListener& listener;
        float expected;
    };
    // Pan is the sideways share of the direction: {3, 0, 3} gives 3 / sqrt(18) = 0.7071, which
    // happens to equal kCentre. A source exactly at the listener has no direction and must give 0,
    // not a division by zero.
    const Case cases[] = {
        {{5, 0, 0}, facing_z, 1.0f},    {{-5, 0, 0}, facing_z, -1.0f}, {{0, 0, 5}, facing_z, 0.0f},
        {{0, 0, -5}, facing_x, 1.0f},   {{0, 0, 5}, facing_x, -1.0f},  {{5, 0, 0}, moved, -1.0f},
        {{3, 0, 3}, facing_z, kCentre}, {{0, 0, 0}, facing_z, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.x << "," << c.source.z);
        EXPECT_NEAR(pan(c.source, c.listener), c.expected, 1e-5f);
    }
}

TEST(MixerSpatial, GainsCombineVolumesDistanceAndPan) {
    AudioListener listener;
    const ChannelGains near = gains(at({-2, 0, 0}), listener);
    const ChannelGains far = gains(at({-50, 0, 0}), listener);
    EXPECT_GT(near.left, near.right);  // left of the listener
    EXPECT_LT(far.left, near.left);
    // With constant-power panning the squared gains add up to the squared level wherever the
    // source sits, so this checks distance separately from pan.
    EXPECT_NEAR(near.left * near.left + near.right * near.right, 0.25f, 1e-6f);  // (1/2 m)^2

    SourceParams flat = at({-50, 0, 0}, 0.0f);  // 2D: centred, full level
    flat.volume = 0.8f;
    listener.volume = 0.5f;
    const ChannelGains g = gains(flat, listener);
    EXPECT_NEAR(g.left, 0.4f * kCentre, 1e-6f);
    EXPECT_NEAR(g.right, 0.4f * kCentre, 1e-6f);

    flat.volume = std::nanf("");  // a bad scene value is silence, not NaN in the output
    EXPECT_EQ(gains(flat, listener).left, 0.0f);
}

TEST(Mixer, LoopingToneHasItsLevelAndKeepsPlaying) {
    Mixer mixer;
    SourceParams p;
    p.loop = true;
    const VoiceId voice = mixer.play(sine_clip(), p);
    const auto out = render(mixer, 44100);  // ten times round the clip
    EXPECT_NEAR(channel_rms(out, 0), std::sqrt(0.5f) * kCentre, 0.002f);
    EXPECT_NEAR(channel_rms(out, 1), std::sqrt(0.5f) * kCentre, 0.002f);
    EXPECT_TRUE(mixer.is_playing(voice));
    // The reported time is the place within the clip, wrapped on each loop, not the total time
    // played.
    EXPECT_NEAR(mixer.state(voice)->time, 0.0f, 1e-4f);  // back at the start after 1 s
}

TEST(Mixer, OneShotEndsAfterItsLengthOverPitch) {
    // 1000 frames last 1000, 500 and 2000 output frames at these pitches, so 4000 rendered frames
    // are enough for each to end.
    for (const float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        Mixer mixer;
        SourceParams p;
        p.pitch = pitch;
        const VoiceId voice = mixer.play(constant_clip(0.5f, 1000), p);
        const auto out = render(mixer, 4000);
        EXPECT_NEAR(sounding_frames(out), 1000 / pitch, 1.0f);
        EXPECT_FLOAT_EQ(out[2 * 100], 0.5f * kCentre);
        EXPECT_FALSE(mixer.is_playing(voice));
        // The voice already reports that it has ended after mixing; the count and the clip
        // reference are checked only after this update.
        mixer.update({});
        EXPECT_EQ(mixer.playing_voices(), 0);
        // The handle still resolves to a state here, because nothing has reused its slot; only the
        // clip in it is gone.
        EXPECT_EQ(mixer.state(voice)->clip, nullptr) << "an ended voice lets go of its clip";
    }
}

TEST(Mixer, StereoClipKeepsItsChannels) {
    Mixer mixer;
    mixer.play(constant_clip(0.5f, 100, 2), {});
    // Half the clip, so its end plays no part. A mix down to mono would cancel to zero here.
    const auto out = render(mixer, 50);
    EXPECT_FLOAT_EQ(out[0], 0.5f * kCentre);
    EXPECT_FLOAT_EQ(out[1], -0.5f * kCentre);
}

TEST(Mixer, ListenerPauseHoldsAllButIgnoringSources) {
    Mixer mixer;
    SourceParams held;
    held.loop = true;
    SourceParams menu = held;
    menu.ignore_listener_pause = true;
    const VoiceId a = mixer.play(constant_clip(0.25f, 44100), held);
    const VoiceId b = mixer.play(constant_clip(0.5f, 44100), menu);

    AudioListener listener;
    listener.paused = true;
    mixer.update(listener);
    const auto paused = render(mixer, 4410);
    EXPECT_FLOAT_EQ(paused[100], 0.5f * kCentre);
    EXPECT_EQ(mixer.state(a)->time, 0.0f);
    // 4410 frames are 0.1 s for the voice that ignores the pause, while the held one has not
    // moved.
    EXPECT_NEAR(mixer.state(b)->time, 0.1f, 1e-5f);

    listener.paused = false;
    mixer.update(listener);
    // Both voices add up again, 0.25 + 0.5, already on the first frame after the pause.
    EXPECT_FLOAT_EQ(render(mixer, 10)[0], 0.75f * kCentre);
    EXPECT_TRUE(mixer.is_playing(a));
}

TEST(Mixer, ListenerVolumeScalesOutputWithoutAStep) {
    Mixer mixer;
    SourceParams p;
    p.loop = true;
    mixer.play(constant_clip(1.0f, 4410), p);
    // Plays one buffer at full volume first, so that the change below has an old level to start
    // from.
    render(mixer, 512);
    AudioListener listener;
    listener.volume = 0.5f;
    mixer.update(listener);
    const auto ramp = render(mixer, 512);  // the change is spread over one buffer
    EXPECT_NEAR(ramp[0], kCentre, 0.01f);
    // Frame 256 of 512 is halfway between 1.0 and 0.5, hence 0.75. The next buffer starts exactly
    // at the new level.
    EXPECT_NEAR(ramp[2 * 256], 0.75f * kCentre, 0.01f);
    EXPECT_FLOAT_EQ(render(mixer, 512)[0], 0.5f * kCentre);
}

TEST(Mixer, PointSoundsAre3D) {
    Mixer mixer;
    mixer.play_at_point(sine_clip(), {0, 0, 2}, 1.0f);
    const float near = channel_rms(render(mixer, 2048), 0);
    // Clears the near sound so that it cannot leak into the far measurement. Both sounds lie
    // straight ahead and start at the beginning of the clip, so distance is the only difference:
    // (1/40) / (1/2) = 2/40.
    mixer.stop_all();
    mixer.update({});
    mixer.play_at_point(sine_clip(), {0, 0, 40}, 1.0f);
    const float far = channel_rms(render(mixer, 2048), 0);
    EXPECT_NEAR(far / near, 2.0f / 40.0f, 0.002f);
}

TEST(Mixer, FixedPoolAndStaleHandles) {
    Mixer mixer;
    const auto clip = constant_clip(0.1f, 100);
    std::vector<VoiceId> voices;
    for (int i = 0; i < Mixer::kSlots; ++i) voices.push_back(mixer.play(clip, {}));
    EXPECT_FALSE(mixer.play(clip, {})) << "every slot holds a sound as loud";

    mixer.stop(voices[0]);
    const VoiceId reused = mixer.play(clip, {});
    ASSERT_TRUE(reused);
    // Same slot, yet the old handle must no longer match it, so the index alone does not identify
    // a voice.
    EXPECT_EQ(reused.index, voices[0].index);
    mixer.stop(voices[0]);  // stale: must not stop the new sound in that slot
    EXPECT_TRUE(mixer.is_playing(reused));
    EXPECT_EQ(mixer.state(voices[0]), nullptr);

    EXPECT_FALSE(mixer.play(nullptr, {}));
    EXPECT_FALSE(mixer.play(std::make_shared<const AudioClip>(), {}));
}

SourceParams at_volume(float volume, bool loop = true) {
    SourceParams p;
    p.volume = volume;
    p.loop = loop;
    return p;
}

// Past 64 sounding voices the quietest go silent but keep playing (and their clock), and
// come back when a voice frees; a louder newcomer is heard at once.
TEST(Mixer, BeyondItsVoicesTheQuietestWaitSilentlyWithTheirClock) {
    Mixer mixer;
    const auto clip = constant_clip(1.0f, 44100);
    std::vector<VoiceId> quiet;
    // Looping voices with a constant clip of 1.0 stay in step, so the output is simply the sum of
    // their volumes times the centre gain.
    for (int i = 0; i < Mixer::kVoices; ++i) quiet.push_back(mixer.play(clip, at_volume(0.01f)));
    const VoiceId loud = mixer.play(clip, at_volume(0.3f));
    ASSERT_TRUE(loud);
    // One buffer: the loud one and 63 quiet ones are heard.
    EXPECT_NEAR(render(mixer, 512)[0], (0.3f + 63 * 0.01f) * kCentre, 1e-4f);
    for (VoiceId v : quiet) EXPECT_TRUE(mixer.is_playing(v));
    // The quiet voice that is not heard must advance as far as the heard ones, or it would come
    // back out of step.
    for (VoiceId v : quiet) EXPECT_FLOAT_EQ(mixer.state(v)->time, mixer.state(loud)->time);

    mixer.stop(loud);
    mixer.update({});
    // Two buffers: the first contains the fade-in of the returning voice, and the last sample
    // shows all 64 at full level.
    const std::vector<float> after = render(mixer, 1024);
    EXPECT_NEAR(after.back(), 64 * 0.01f * kCentre, 1e-4f) << "the waiting voice is heard again";
    EXPECT_LT(after[0], 64 * 0.01f * kCentre) << "fading in, not jumping in";
}

TEST(Mixer, VoicesHeldByTheListenersPauseLeaveRoomForThoseThatIgnoreIt) {
    Mixer mixer;
    const auto clip = constant_clip(1.0f, 44100);
    for (int i = 0; i < Mixer::kVoices; ++i) mixer.play(clip, at_volume(0.01f));
    AudioListener paused;
    paused.paused = true;
    // The pause has to reach the mixer before the new sound is played, so that the 64 held voices
    // are already out of the running.
    mixer.update(paused);
    SourceParams typing = at_volume(0.5f, false);
    typing.ignore_listener_pause = true;
    ASSERT_TRUE(mixer.play(clip, typing));
    EXPECT_NEAR(render(mixer, 512)[0], 0.5f * kCentre, 1e-4f);
}

TEST(Mixer, AdvanceMovesVoicesLikeMix) {
    Mixer mixed, advanced;
    const auto clip = constant_clip(0.5f, 1000);
    SourceParams p;
    p.pitch = 1.5f;
    const VoiceId a = mixed.play(clip, p), b = advanced.play(clip, p);
    // 600 frames at pitch 1.5 move 900 clip frames, still inside the 1000; another 100 reach 1050
    // and end the voice. Rendering splits the 600 into 512 and 88 while advance() takes them in
    // one step, so the result must not depend on the split.
    render(mixed, 600);
    advanced.advance(600);
    EXPECT_FLOAT_EQ(mixed.state(a)->time, advanced.state(b)->time);
    render(mixed, 100);
    advanced.advance(100);
    EXPECT_FALSE(mixed.is_playing(a));
    EXPECT_FALSE(advanced.is_playing(b));
}

}  // namespace
}  // namespace engine
