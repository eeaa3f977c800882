/*
 * Turns a source's settings and its object's position into voices in the audio output. Play and
 * play_one_shot start voices and keep their ids; sync, run once a frame, forgets the ended ones,
 * pushes fresh params to the rest and moves the clip's clock on. Pausing is not a call on the
 * output: params() gives a paused source level 0 and pitch 0, so its voices stay in place, silent,
 * until UnPause. Paths that start a sound install audio if needed, while the others leave a world
 * without audio as it is.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/log.h"

namespace engine {
namespace {
float clamp01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }  // NaN: 0
// Playback speed as the mixer takes it.
float speed(float pitch) { return pitch > 0.0f ? std::min(pitch, 16.0f) : 0.0f; }
}  // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("spatial_blend", &AudioSource::spatial_blend)
        .field("min_distance", &AudioSource::min_distance)
        .field("max_distance", &AudioSource::max_distance)
        .field("mute", &AudioSource::mute)
        .field("ignore_listener_pause", &AudioSource::ignore_listener_pause)
        .field("ignore_listener_volume", &AudioSource::ignore_listener_volume)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

// A scene's clip names cannot be checked while the file is read, so each source checks
// its own here; making the clip now also keeps the synthesis out of the first Play.
void AudioSource::on_create() {
    clip.reserve_name(kClipNameRoom);  // random players switch a source's clips in play
    if (!clip.empty() && !clip.resolve(world()))
        log_unknown_clip(clip.name(), "AudioSource on \"" + ref_to_path(&object()) + "\"");
}

void AudioSource::on_enable() {
    if (play_on_awake && !clip.empty()) Play();
}

AudioSystem* AudioSource::live_audio() const { return world().service<AudioSystem>(); }

// The checks come before any state changes, so a call on a disabled source or with an unknown clip
// leaves a voice that is already sounding alone.
void AudioSource::Play() {
    if (!is_active_and_enabled()) {
        log_once("audio.play_disabled", LogLevel::Warning,
                 "AudioSource.Play on \"" + ref_to_path(&object()) +
                     "\": the source is disabled or inactive; nothing was played");
        return;
    }
    const auto& c = clip.resolve(world());
    if (!c) {
        log_unknown_clip(clip.name(), "AudioSource on \"" + ref_to_path(&object()) + "\"");
        return;
    }
    AudioSystem& a = audio(world());
    // voice_ is the only handle to the old voice, so it has to be stopped before the id is
    // overwritten. One-shots play on.
    if (voice_) a.output().stop(voice_);
    paused_ = false;
    time_ = 0.0f;
    length_ = c->length();
    voice_ = a.output().play(c, params(a, 1.0f, loop));
}

// Also runs on disable, so it looks audio up without installing it. Pause and clock are reset even
// when there is no audio.
void AudioSource::Stop() {
    paused_ = false;
    time_ = 0.0f;
    AudioSystem* a = live_audio();
    if (!a) return;
    if (voice_) a->output().stop(voice_);
    for (const OneShot& s : one_shots_) a->output().stop(s.voice);
    drop_voices();
}

// Only forgets the ids and never calls the output, since after a swap they mean nothing there.
// Stop ends the voices itself first.
void AudioSource::drop_voices() {
    voice_ = {};
    one_shots_.clear();
}

// Does nothing unless something is sounding, so a silent source cannot be left paused by it. The
// params are pushed at once rather than at the next sync.
void AudioSource::Pause() {
    if (paused_ || !is_playing()) return;
    paused_ = true;
    push_params(*live_audio());  // is_playing() means there is audio
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* a = live_audio()) push_params(*a);
}

void AudioSource::play_one_shot(const ClipRef& one_shot, float volume_scale) {
    if (!is_active_and_enabled()) return;
    const auto& c = one_shot.resolve(world());
    if (!c) {
        log_unknown_clip(one_shot.name(), "AudioSource.play_one_shot on \"" + ref_to_path(&object()) + "\"");
        return;
    }
    AudioSystem& a = audio(world());
    const VoiceId v = a.output().play(c, params(a, volume_scale, false));
    // The scale is kept with the voice because params are rebuilt from the source's current volume
    // on every push. A null id is not stored, as there is nothing to follow.
    if (v) one_shots_.push_back({v, volume_scale});  // voices are few, so this stays small
}

bool AudioSource::is_playing() const {
    const AudioSystem* a = live_audio();
    if (!a || paused_) return false;
    if (a->output().is_playing(voice_)) return true;
    return std::any_of(one_shots_.begin(), one_shots_.end(),
                       [a](const OneShot& s) { return a->output().is_playing(s.voice); });
}

// time_ keeps its last value from the moment a voice ends until the next sync, so the output is
// asked first.
float AudioSource::time() const {
    const AudioSystem* a = live_audio();
    return a && a->output().is_playing(voice_) ? time_ : 0.0f;
}

SourceParams AudioSource::params(const AudioSystem& a, float volume_scale, bool looping) const {
    float level = mute || paused_ ? 0.0f : clamp01(volume) * clamp01(volume_scale);
    // The mixer multiplies by the listener volume later. With volume 0.4 and listener volume 0.8
    // the level becomes 0.5, heard as 0.4; with 0.8 and 0.5 it would be 1.6, is capped at 1 and
    // heard as 0.5. The test keeps a listener volume of 0 out of the division.
    if (ignore_listener_volume && a.listener_volume() > 0.0f)
        level = std::min(level / a.listener_volume(), 1.0f);
    SourceParams p;
    p.position = transform().position();
    p.volume = level;
    p.pitch = paused_ ? 0.0f : pitch;  // a voice at pitch 0 holds its place
    p.loop = looping;
    p.spatial_blend = spatial_blend;
    p.min_distance = min_distance;
    p.max_distance = max_distance;
    p.ignore_listener_pause = ignore_listener_pause;
    return p;
}

void AudioSource::push_params(AudioSystem& a) {
    AudioOutput& out = a.output();
    if (voice_) out.set_params(voice_, params(a, 1.0f, loop));
    for (const OneShot& s : one_shots_) out.set_params(s.voice, params(a, s.volume_scale, false));
}

void AudioSource::sync(AudioSystem& a, float real_seconds) {
    if (!voice_ && one_shots_.empty()) return;
    AudioOutput& out = a.output();
    // Ended voices go first, so that the push below reaches only those the output still plays.
    if (voice_ && !out.is_playing(voice_)) voice_ = {};
    std::erase_if(one_shots_, [&out](const OneShot& s) { return !out.is_playing(s.voice); });
    if (!voice_ && one_shots_.empty()) {
        // Once the last voice is gone the pause goes too; otherwise a later one-shot would start
        // at level 0 and pitch 0.
        paused_ = false;
        time_ = 0.0f;
        return;
    }
    push_params(a);

    // Our own clock: the output says whether a voice plays, not how far it is.
    const bool held = paused_ || (a.listener_paused() && !ignore_listener_pause);
    if (!voice_ || held || !(real_seconds > 0.0f)) return;
    time_ += real_seconds * speed(pitch);
    // For a 2 s clip at 1.9 s, a 0.1 s frame at pitch 1.5 gives 2.05: a loop wraps to 0.05, a
    // single play stays at 2. The length test keeps fmod from dividing by 0, which would give NaN.
    time_ = loop && length_ > 0.0f ? std::fmod(time_, length_) : std::min(time_, length_);
}

}  // namespace engine
