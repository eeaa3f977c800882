#pragma once
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/mixer.h"

namespace engine {

// Where sources send their sound: the SDL device in window mode, a recording in
// headless runs and tests. Calls come from the main thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual VoiceId play(std::shared_ptr<const AudioClip> clip, const SourceParams& params) = 0;
    // A one-shot 3D voice that nobody controls afterwards.
    virtual void play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position,
                               float volume) = 0;
    virtual void set_params(VoiceId voice, const SourceParams& params) = 0;  // every frame
    virtual void stop(VoiceId voice) = 0;
    virtual bool is_playing(VoiceId voice) const = 0;
    // Once a frame. `real_seconds` (unscaled: sound goes on when time is stopped) moves
    // voices on where no device does it.
    virtual void update(const AudioListener& listener, float real_seconds) = 0;
};

// Turns a frame time into whole output frames, carrying the remainder so no time is lost.
class FrameClock {
public:
    explicit FrameClock(int sample_rate) : rate_(sample_rate) {}
    int frames_for(float seconds) {
        if (!(seconds > 0.0f)) return 0;
        pending_ += static_cast<double>(std::min(seconds, 1.0f)) * rate_;
        const double whole = std::floor(pending_);
        pending_ -= whole;
        return static_cast<int>(whole);
    }

private:
    int rate_;
    double pending_ = 0.0;
};

}  // namespace engine
