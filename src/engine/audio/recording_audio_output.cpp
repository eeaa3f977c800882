/*
 * Logs sound requests as events and forwards them to a mixer whose voices move on only when
 * update() advances them by frame time. Playing and stopping leave an event, while set_params()
 * reaches the mixer without one. update() compares the listener with the stored one before
 * replacing it.
 */
#include "engine/audio/recording_audio_output.h"

namespace engine {
namespace {
// The view points into the clip, so an event must hold the clip as well; a null clip gives an
// empty name.
std::string_view clip_name(const std::shared_ptr<const AudioClip>& clip) {
    return clip ? std::string_view(clip->name) : std::string_view();
}
}  // namespace

VoiceId RecordingAudioOutput::play(std::shared_ptr<const AudioClip> clip,
                                   const SourceParams& params) {
    record({.kind = AudioEventKind::Play,
            .clip = clip_name(clip),
            .source = clip,
            .position = params.position,
            .volume = params.volume,
            .pitch = params.pitch,
            .loop = params.loop,
            .spatial_blend = params.spatial_blend});
    // Moves the clip away, so the event has to take its share first.
    return mixer_.play(std::move(clip), params);
}

void RecordingAudioOutput::play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 position,
                                         float volume) {
    record({.kind = AudioEventKind::PlayAtPoint,
            .clip = clip_name(clip),
            .source = clip,
            .position = position,
            .volume = volume,
            .spatial_blend = 1.0f});
    mixer_.play_at_point(std::move(clip), position, volume);
}

void RecordingAudioOutput::set_params(VoiceId voice, const SourceParams& params) {
    mixer_.set_params(voice, params);
}

void RecordingAudioOutput::stop(VoiceId voice) {
    if (!mixer_.is_playing(voice)) return;
    // Read before the voice stops, because the event needs its clip.
    const auto& clip = mixer_.state(voice)->clip;
    record({.kind = AudioEventKind::Stop, .clip = clip_name(clip), .source = clip});
    mixer_.stop(voice);
}

// With 65536 events held, the first 32768 go and the new one becomes the 32769th. Use the returned
// reference before the next call, which may shift the events.
AudioEvent& RecordingAudioOutput::record(AudioEvent e) {
    // A long headless run asks for sounds without end: keep the newest, forget the oldest half.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    return events_.emplace_back(std::move(e));
}

bool RecordingAudioOutput::is_playing(VoiceId voice) const { return mixer_.is_playing(voice); }

void RecordingAudioOutput::update(const AudioListener& listener, float real_seconds) {
    if (listener.volume != listener_.volume) {
        AudioEvent& e = record({});
        e.kind = AudioEventKind::ListenerVolume;
        e.volume = listener.volume;
    }
    if (listener.paused != listener_.paused) {
        AudioEvent& e = record({});
        e.kind = AudioEventKind::ListenerPause;
        e.paused = listener.paused;
    }
    listener_ = listener;
    mixer_.update(listener);
    mixer_.advance(clock_.frames_for(real_seconds));
}

std::vector<AudioEvent> RecordingAudioOutput::events(AudioEventKind kind,
                                                     std::string_view clip) const {
    std::vector<AudioEvent> out;
    // An empty clip name matches every event of the kind.
    for (const auto& e : events_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

}  // namespace engine
