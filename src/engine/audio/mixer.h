#pragma once
// The audio state shared by the real and the recording output: listener, sources, the
// spatial gain rules and a fixed pool of voices rendered into stereo float frames.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/clip.h"
#include "engine/math_types.h"

namespace engine {

struct AudioListener {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float volume = 1.0f;  // 0..1, scales every source
    bool paused = false;  // pauses every source that does not ignore it
};

// What a source asks for. Spatial blend 0 is a 2D sound (no distance, centred), 1 is
// fully 3D; values between mix the two.
//
// 3D roll-off is inverse distance, as in common engines: full gain inside min_distance,
// min_distance / distance beyond it up to max_distance, and the level reached there
// beyond it (the roll-off stops; it does not cut to silence).
struct SourceParams {
    Vec3 position{0.0f};
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, 0..16
    bool loop = false;
    float spatial_blend = 0.0f;
    float min_distance = 1.0f;
    float max_distance = 500.0f;
    bool ignore_listener_pause = false;
};

struct SourceState {
    std::shared_ptr<const AudioClip> clip;
    SourceParams params;
    bool playing = false;
    float time = 0.0f;  // seconds into the clip
};

struct ChannelGains {
    float left = 0.0f, right = 0.0f;
};

float attenuation(const SourceParams& source, Vec3 listener_position);  // 0..1
// -1 hard left .. 1 hard right; +x is right of a listener facing +z (left-handed).
float pan(Vec3 source_position, const AudioListener& listener);
// volume x listener volume x attenuation, split by a constant-power pan law (each
// channel gets 1/sqrt(2) at the centre).
ChannelGains gains(const SourceParams& source, const AudioListener& listener);
bool paused_by(const SourceParams& source, const AudioListener& listener);

// A playing voice; a stale handle (the voice ended and its slot was reused) is ignored.
struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

// Not thread-safe: the owner serialises calls (the SDL output locks around them).
// mix() and advance() never allocate or free, so they can run on the audio thread;
// clips of ended voices are let go in update() and play(), on the caller's thread.
//
// Sounds hold one of kSlots slots; at most kVoices of them are heard at once: the most
// audible of those the listener's pause leaves sounding. The rest keep their clock,
// silently, and are heard again as soon as they are among the most audible.
class Mixer {
public:
    static constexpr int kVoices = 64;
    static constexpr int kSlots = 256;

    explicit Mixer(int sample_rate = 44100);

    // With every slot taken, the new sound takes the least audible one if it is louder,
    // else it is not played. Empty handle when not played (logged once).
    VoiceId play(std::shared_ptr<const AudioClip> clip, const SourceParams& params);
    VoiceId play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume);
    void set_params(VoiceId voice, const SourceParams& params);
    void stop(VoiceId voice);
    void stop_all();

    bool is_playing(VoiceId voice) const;
    const SourceState* state(VoiceId voice) const;  // null for a stale handle
    int playing_voices() const;

    // Takes the listener for the next mixes and lets go of ended voices.
    void update(const AudioListener& listener);
    // Renders interleaved stereo into `out` (overwritten), 2 x frames floats.
    void mix(float* out_stereo, int frames);
    // Moves voices on as mix() would, without rendering (silent and recording outputs).
    void advance(int frames);

    int sample_rate() const { return sample_rate_; }

private:
    struct Voice {
        SourceState state;
        uint32_t generation = 0;
        bool paused = false;   // by the listener
        double cursor = 0.0;   // frame position in the clip
        double step = 1.0;     // clip frames per output frame
        ChannelGains current;  // applied at the start of the next mix
        ChannelGains target;   // reached at its end
        float audibility() const { return paused ? 0.0f : target.left + target.right; }
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void apply(Voice& voice, const SourceParams& params);
    static void advance_voice(Voice& voice, double frames);
    template <int Channels>
    static void render(Voice& voice, float* out, int frames);
    uint32_t free_slot(const SourceParams& params);
    // Moves the sounding voices the mix leaves out (beyond kVoices) to the end of
    // heard_, returning how many are heard.
    int choose_heard();

    int sample_rate_;
    AudioListener listener_;
    std::array<Voice, kSlots> voices_;
    std::array<uint16_t, kSlots> heard_{};  // scratch of mix(): the voices sounding
};

}  // namespace engine
