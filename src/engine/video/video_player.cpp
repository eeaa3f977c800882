/*
 * Runs a clip as a clock plus a set of stills. on_create looks the clip up in the world's
 * VideoLibrary and resolves its textures, on_frame moves time on while playing, and on_gui asks
 * the clip for each still's scale and alpha at that time. playing_ and shown_ are separate, so a
 * paused or finished video keeps its picture. Without a loaded clip, Play, on_frame and on_gui do
 * nothing.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/gui/gui.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/render/scene/render_assets.h"

namespace engine {

void VideoPlayer::describe(Describe<VideoPlayer>& d) {
    d.field("clip", &VideoPlayer::clip)
        .field("play_on_awake", &VideoPlayer::play_on_awake)
        .field("is_looping", &VideoPlayer::is_looping)
        .field("time", &VideoPlayer::time)
        .op("Play", &VideoPlayer::Play)
        .op("Pause", &VideoPlayer::Pause)
        .op("Stop", &VideoPlayer::Stop);
}

// The null result for a missing name is cached too, so the disk is searched for it only once. If
// loading throws, nothing is stored and the next call tries again.
const VideoClip* VideoLibrary::clip(World& world, std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::unique_ptr<VideoClip> loaded;
    // Names come from scenes: they never leave the videos folder.
    const bool plain = !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos;
    const auto file = world.assets() / "videos" / (std::string(name) + ".json");
    if (plain && std::filesystem::is_regular_file(file))
        loaded = std::make_unique<VideoClip>(load_video_clip(file.string(), std::string(name)));
    else
        log_once("VideoLibrary|" + std::string(name), LogLevel::Error,
                 "no video clip named \"" + std::string(name) + "\" in assets/videos");
    return clips_.emplace(std::string(name), std::move(loaded)).first->second.get();
}

void VideoPlayer::on_create() {
    clip_ = world().service_or_make<VideoLibrary>().clip(world(), clip);
    if (!clip_) return;
    RenderAssets& assets = render_assets(world());
    white_ = assets.find_texture("white");
    textures_.clear();
    for (const VideoStill& s : clip_->stills) {
        // A texture that is not found still takes its place as null, since on_gui pairs
        // textures_[i] with stills[i].
        textures_.push_back(assets.find_texture(s.texture));
        if (!textures_.back())
            log_once("VideoPlayer|" + s.texture, LogLevel::Error,
                     "video clip \"" + clip_->name + "\": no texture recipe named \"" + s.texture + "\"");
    }
}

void VideoPlayer::on_enable() {
    if (play_on_awake) Play();
}

void VideoPlayer::Play() {
    if (!clip_) return;
    if (time >= clip_->duration) time = 0;  // a finished clip plays again from its start
    playing_ = shown_ = true;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
    playing_ = shown_ = false;
    time = 0;
}

void VideoPlayer::add_end_listener(Component& listener, void (*fn)(Component&)) {
    end_listeners_.push_back({Ref<Component>(&listener), fn});
}

void VideoPlayer::on_frame() {
    if (!playing_ || !clip_) return;
    time += world().time().unscaled_delta();
    if (time < clip_->duration) return;
    if (is_looping) {
        // The overshoot carries into the next round: with a 10 second clip, 10.5 becomes 0.5. A
        // frame long enough to span several rounds still reports one end.
        time = std::fmod(time, static_cast<double>(clip_->duration));
    } else {
        time = clip_->duration;
        playing_ = false;
    }
    // Called last, with time and playing_ settled, so a listener may call Play or Stop and have it
    // stick. After a finished clip, Play finds time at the duration and starts from 0.
    reached_end();
}

void VideoPlayer::reached_end() {
    std::erase_if(end_listeners_, [](const EndListener& l) { return !l.listener; });
    // By index: a listener may add another, or stop this player.
    for (size_t i = 0; i < end_listeners_.size(); ++i)
        if (Component* c = end_listeners_[i].listener.get()) end_listeners_[i].fn(*c);
}

void VideoPlayer::on_gui(Gui& gui) {
    if (!shown_ || !clip_ || gui.event().type != GuiEventType::Repaint) return;
    const auto w = static_cast<float>(gui.screen_width()), h = static_cast<float>(gui.screen_height());
    if (white_) gui.draw_texture({0, 0, w, h}, white_, clip_->background);
    for (size_t i = 0; i < clip_->stills.size(); ++i) {
        const StillFrame f = clip_->frame(clip_->stills[i], time);
        const render::TextureRef& texture = textures_[i];
        if (f.alpha <= 0 || !texture) continue;
        // Fitted inside the screen, keeping the still's own proportions, then zoomed.
        const float aspect = static_cast<float>(texture->width) / static_cast<float>(std::max(texture->height, 1));
        // On a 1920 by 1080 screen at scale 1, a 2000 by 1000 still has aspect 2, so the width
        // limits it: min(1920, 2160) gives 1920 by 960, leaving 60 above and below.
        const float fit = std::min(w, h * aspect) * f.scale;
        const float sw = fit, sh = fit / aspect;
        gui.draw_texture({(w - sw) / 2, (h - sh) / 2, sw, sh}, texture, Color{1, 1, 1, f.alpha});
    }
}

void register_engine_video() { registry().add<VideoPlayer>("VideoPlayer"); }

}  // namespace engine
