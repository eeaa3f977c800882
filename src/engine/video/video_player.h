#pragma once
// Plays a video clip over the whole screen, drawn in the GUI pass, and tells its listeners
// when playback reaches the clip's end. Playback runs on real time: a paused game does not
// hold a video. A clip that does not loop stops on its last frame.
#include <string>
#include <vector>

#include "engine/describe.h"
#include "engine/render/texture.h"
#include "engine/video/video_clip.h"

namespace engine {

class Gui;

class VideoPlayer : public Component {
public:
    std::string clip;        // a clip in assets/videos/
    bool play_on_awake = true;
    bool is_looping = false;
    double time = 0;         // seconds of playback

    void Play();
    void Pause();
    void Stop();  // back to the start, not shown
    bool is_playing() const { return playing_; }
    const VideoClip* loaded() const { return clip_; }

    // The end-of-video event: `fn(listener)` when playback reaches the end (each loop's
    // end when looping). A listener that is gone is skipped and dropped.
    void add_end_listener(Component& listener, void (*fn)(Component&));

    void on_create();
    void on_enable();
    void on_frame();
    void on_gui(Gui& gui);
    static void describe(Describe<VideoPlayer>& d);

private:
    struct EndListener {
        Ref<Component> listener;
        void (*fn)(Component&);
    };
    void reached_end();

    const VideoClip* clip_ = nullptr;
    std::vector<render::TextureRef> textures_;  // per still
    render::TextureRef white_;
    std::vector<EndListener> end_listeners_;
    bool playing_ = false;
    bool shown_ = false;  // false after Stop(): nothing drawn
};

// The world's video clips, each read once from assets/videos/.
class VideoLibrary {
public:
    // Null (and logged once) when there is no such clip; throws LoadError for a bad file.
    const VideoClip* clip(World& world, std::string_view name);

private:
    StringMap<std::unique_ptr<VideoClip>> clips_;
};

void register_engine_video();

}  // namespace engine
