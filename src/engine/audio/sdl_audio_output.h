#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/audio/audio_output.h"

namespace engine {

// Plays the mixer through SDL2_mixer: the device is opened as float stereo at 44100 Hz
// and our mixer renders into it through SDL_mixer's music hook, on SDL's audio thread.
//
// The hook gives no access to SDL_mixer's device lock, so one mutex guards the mixer:
// the callback takes it once per buffer (never per sample) and the main thread only
// for the short calls below. mix() neither allocates nor frees.
//
// Without a device (none present, SDL_AUDIODRIVER names none that works, or another
// output holds it) the output logs once and stays silent, and its voices still move on
// with frame time so that the game sees sounds end.
class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 512;

    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool is_open() const { return open_; }
    uint64_t buffers_mixed() const { return buffers_mixed_.load(std::memory_order_relaxed); }

    VoiceId play(std::shared_ptr<const AudioClip> clip, const SourceParams& params) override;
    void play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume) override;
    void set_params(VoiceId voice, const SourceParams& params) override;
    void stop(VoiceId voice) override;
    bool is_playing(VoiceId voice) const override;
    void update(const AudioListener& listener, float real_seconds) override;

private:
    static void fill(void* self, uint8_t* stream, int bytes);

    mutable std::mutex mutex_;
    Mixer mixer_{kSampleRate};
    FrameClock silent_clock_{kSampleRate};
    bool sdl_audio_ = false;  // we hold a reference on SDL's audio subsystem
    bool open_ = false;
    std::atomic<uint64_t> buffers_mixed_{0};
};

}  // namespace engine
