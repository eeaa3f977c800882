#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

enum class AudioEventKind { Play, PlayAtPoint, Stop, ListenerVolume, ListenerPause };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string_view clip;       // Play, PlayAtPoint, Stop: the clip's name, held by `source`
    std::shared_ptr<const AudioClip> source;
    Vec3 position{0.0f};         // Play, PlayAtPoint
    float volume = 1.0f;         // Play, PlayAtPoint, ListenerVolume
    float pitch = 1.0f;          // Play
    bool loop = false;           // Play
    float spatial_blend = 0.0f;  // Play (0 is 2D), PlayAtPoint (always 1)
    bool paused = false;         // ListenerPause
};

// The headless backend's audio: renders nothing, records what it was asked, and keeps
// a mixer running on frame time so that "is it still playing" answers as it would.
class RecordingAudioOutput final : public AudioOutput {
public:
    RecordingAudioOutput() : clock_(mixer_.sample_rate()) { events_.reserve(kMaxEvents); }

    VoiceId play(std::shared_ptr<const AudioClip> clip, const SourceParams& params) override;
    void play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume) override;
    void set_params(VoiceId voice, const SourceParams& params) override;
    void stop(VoiceId voice) override;
    bool is_playing(VoiceId voice) const override;
    // Records listener volume and pause only when they change.
    void update(const AudioListener& listener, float real_seconds) override;

    // The newest requests, at most kMaxEvents of them (the oldest half goes when it fills).
    // Their room is taken once, at the start (its pages are touched as it fills):
    // recording a sound allocates nothing.
    static constexpr size_t kMaxEvents = 65536;
    const std::vector<AudioEvent>& events() const { return events_; }
    // Events of one kind, optionally only those of one clip.
    std::vector<AudioEvent> events(AudioEventKind kind, std::string_view clip = {}) const;
    void clear_events() { events_.clear(); }
    const Mixer& mixer() const { return mixer_; }

private:
    AudioEvent& record(AudioEvent e);

    Mixer mixer_;
    FrameClock clock_;
    AudioListener listener_;
    std::vector<AudioEvent> events_;
};

}  // namespace engine
