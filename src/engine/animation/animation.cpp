/*
 * Plays named clips by giving each one a layer in a ClipMixer and turning every name into a layer
 * index. The layers are created once by bind(), which on_start() and most of the calls that change
 * playback run first, so a clip can be started before the component's own start. The const queries
 * do not bind and answer 0 or false until something else has. After that advance() only moves the
 * mixer on.
 */
#include "engine/animation/animation.h"

#include <cmath>

#include "engine/animation/library.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

void Animation::bind() {
    if (bound_) return;
    bound_ = true;  // a clip file that fails to load is not read again
    AnimationLibrary* library = world().service<AnimationLibrary>();
    if (!library) {
        log_once("animation.not_installed", LogLevel::Error, "Animation: install_animation() was not called; nothing plays");
        return;
    }
    const auto add = [&](const std::string& name) {
        // Empty names and clips that already have a layer are skipped, so a default clip that is
        // also listed in clips gets one layer.
        if (name.empty() || layer_of(name) != kNone) return;
        if (const AnimationClip* c = library->clip(name)) return void(mixer_.add_layer(*c, c->wrap, object()));
        const std::string what = "Animation on \"" + object().name() + "\": no clip \"" + name + "\"";
        log_once(what, LogLevel::Warning, what);
    };
    add(clip);
    for (const std::string& name : clips) add(name);
}

size_t Animation::layer_of(std::string_view name) const {
    for (size_t i = 0; i < mixer_.layer_count(); ++i)
        if (mixer_.layer(i).clip->name == name) return i;
    return kNone;
}

bool Animation::play() { return play(clip); }

bool Animation::play(std::string_view name) {
    bind();
    const size_t i = layer_of(name);
    if (i == kNone) return false;
    mixer_.play(i);
    return true;
}

bool Animation::cross_fade(std::string_view name, float seconds) {
    bind();
    const size_t i = layer_of(name);
    if (i == kNone) return false;
    mixer_.cross_fade(i, seconds);
    return true;
}

void Animation::stop() {
    for (size_t i = 0; i < mixer_.layer_count(); ++i) mixer_.stop(i);
}

void Animation::stop(std::string_view name) {
    // No bind() is needed here: before binding there are no layers, hence nothing to stop.
    if (const size_t i = layer_of(name); i != kNone) mixer_.stop(i);
}

bool Animation::is_playing() const { return mixer_.any_playing(); }

bool Animation::is_playing(std::string_view name) const {
    const size_t i = layer_of(name);
    return i != kNone && mixer_.layer(i).playing;
}

void Animation::rewind() {
    for (size_t i = 0; i < mixer_.layer_count(); ++i) mixer_.rewind(i);
}

void Animation::rewind(std::string_view name) {
    if (const size_t i = layer_of(name); i != kNone) mixer_.rewind(i);
}

bool Animation::set_speed(std::string_view name, float speed) {
    bind();
    const size_t i = layer_of(name);
    if (i == kNone) return false;
    // An infinite or NaN speed becomes 0, which holds the clip where it is instead of spoiling its
    // time.
    mixer_.layer(i).speed = std::isfinite(speed) ? speed : 0.0f;
    return true;
}

float Animation::speed(std::string_view name) const {
    const size_t i = layer_of(name);
    return i == kNone ? 0.0f : mixer_.layer(i).speed;
}

float Animation::time(std::string_view name) const {
    const size_t i = layer_of(name);
    if (i == kNone) return 0.0f;
    const ClipMixer::Layer& l = mixer_.layer(i);
    return l.clip->local_time(l.time, l.wrap);
}

float Animation::length(std::string_view name) {
    // Binding here is what keeps this query from being const, unlike speed() and time().
    bind();
    const size_t i = layer_of(name);
    return i == kNone ? 0.0f : mixer_.layer(i).clip->length;
}

bool Animation::set_layer(std::string_view name, int layer) {
    bind();
    const size_t i = layer_of(name);
    if (i == kNone) return false;
    mixer_.set_priority(i, layer);
    return true;
}

bool Animation::set_wrap_mode(std::string_view name, WrapMode mode) {
    bind();
    const size_t i = layer_of(name);
    if (i == kNone) return false;
    ClipMixer::Layer& l = mixer_.layer(i);
    // The stored time is brought into the range of the new mode. For a 2 s clip at ping-pong time
    // 3, which shows clip time 1, Loop gives 1 and Once gives 2, the end.
    l.time = l.clip->wrap_playback(l.time, mode);
    l.wrap = mode;
    return true;
}

void Animation::set_wrap_mode(WrapMode mode) {
    bind();
    for (size_t i = 0; i < mixer_.layer_count(); ++i) {
        ClipMixer::Layer& l = mixer_.layer(i);
        l.time = l.clip->wrap_playback(l.time, mode);
        l.wrap = mode;
    }
}

void Animation::on_start() {
    bind();
    // A clip that other code started before on_start() carries on and is not replaced by the
    // default one.
    if (play_automatically && !clip.empty() && !is_playing()) play(clip);
}

void Animation::advance(float dt) {
    if (bound_) mixer_.update(dt);
}

}  // namespace engine
