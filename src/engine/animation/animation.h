#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/mixer.h"
#include "engine/registry.h"

namespace engine {

// Plays clips by name on its object and the objects under it. Clips advance in the
// frame's animation phase, after on_late_frame, in scaled time.
class Animation : public Component {
public:
    std::vector<std::string> clips;  // the clips it can play
    std::string clip;                // the default clip (playable too)
    bool play_automatically = true;

    bool play();  // the default clip
    // False if the clip is not one of this component's. A clip already playing carries
    // on; one that is not starts from its beginning. Samples at once.
    bool play(std::string_view name);
    // Blends linearly from the clips playing now to this one over `seconds`.
    bool cross_fade(std::string_view name, float seconds);
    void stop();
    void stop(std::string_view name);
    bool is_playing() const;
    bool is_playing(std::string_view name) const;
    void rewind();
    void rewind(std::string_view name);
    bool set_speed(std::string_view name, float speed);
    float speed(std::string_view name) const;  // 0 for an unknown clip
    // Where in the clip playback is, in seconds from its start; 0 if unknown.
    float time(std::string_view name) const;
    // The clip's length in seconds (at speed 1); 0 if unknown.
    float length(std::string_view name);
    // The clip's priority: a higher layer plays over lower ones, and playing or fading a
    // clip stops or fades only the clips of its own layer. All start on layer 0.
    bool set_layer(std::string_view name, int layer);
    // How the clip ends or repeats from now on; for one clip, or for every clip.
    bool set_wrap_mode(std::string_view name, WrapMode mode);
    void set_wrap_mode(WrapMode mode);

    void on_start();
    void advance(float dt);  // the animation phase

    static void describe(Describe<Animation>& d) {
        d.field("clips", &Animation::clips)
            .field("clip", &Animation::clip)
            .field("play_automatically", &Animation::play_automatically);
    }

private:
    void bind();  // once: every clip's curves to the objects
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t layer_of(std::string_view name) const;  // kNone if not one of this component's clips

    ClipMixer mixer_;
    bool bound_ = false;
};

}  // namespace engine
