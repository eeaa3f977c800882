#pragma once
#include <tuple>
#include <vector>

#include "engine/audio/clip_field.h"
#include "engine/audio/mixer.h"
#include "engine/component.h"
#include "engine/describe.h"

namespace engine {

class AudioSystem;

// Plays clips from its object's position. Stops when disabled or removed; plays its
// clip on enable when play_on_awake.
class AudioSource : public Component {
public:
    ClipRef clip;
    static constexpr size_t kClipNameRoom = 48;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool play_on_awake = true;
    float spatial_blend = 0.0f;  // 0: 2D, 1: 3D
    float min_distance = 1.0f;
    float max_distance = 500.0f;
    bool mute = false;  // keeps playing, silently
    bool ignore_listener_pause = false;
    // The mixer always applies the listener volume, so this divides it back out; exact
    // while volume <= listener volume, silent when the listener volume is 0.
    bool ignore_listener_volume = false;

    // Starts `clip` from the beginning, replacing what was playing.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever is playing, at volume x volume_scale, without looping.
    void play_one_shot(const ClipRef& one_shot, float volume_scale = 1.0f);
    bool is_playing() const;  // the clip or a one-shot is sounding (not paused)
    float time() const;       // seconds into the clip; 0 when it is not playing

    VoiceId voice() const { return voice_; }  // the clip's voice in the output

    void on_create();
    void on_enable();
    void on_disable() { Stop(); }

    // AudioSystem, once a frame: follow the object and settings, move the clock on.
    void sync(AudioSystem& audio, float real_seconds);
    // AudioSystem, when its output is swapped: the voices are gone with it.
    void drop_voices();

    static void describe(Describe<AudioSource>& d);

    // A source made again in a removed one's memory (copies' sources, sources added in
    // play) keeps the room of its one-shot list and its clip's name.
    auto reused_buffers() { return std::tie(one_shots_, clip); }

private:
    struct OneShot {
        VoiceId voice;
        float volume_scale = 1.0f;
    };

    SourceParams params(const AudioSystem& audio, float volume_scale, bool looping) const;
    void push_params(AudioSystem& audio);
    AudioSystem* live_audio() const;  // null when the world has no audio yet

    VoiceId voice_;
    std::vector<OneShot> one_shots_;
    bool paused_ = false;
    float time_ = 0.0f;
    float length_ = 0.0f;  // of the clip being played
};

}  // namespace engine
