/*
 * Forwards the global listener volume and pause to the world's AudioSystem. The setters go through
 * audio(), which installs headless audio when there is none; the getters only look it up, and
 * without it report volume 1 and not paused.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

void AudioListenerComponent::set_volume(World& world, float volume) {
    audio(world).set_listener_volume(volume);
}

float AudioListenerComponent::volume(const World& world) {
    const AudioSystem* a = world.service<AudioSystem>();
    return a ? a->listener_volume() : 1.0f;
}

void AudioListenerComponent::set_pause(World& world, bool paused) {
    audio(world).set_listener_paused(paused);
}

bool AudioListenerComponent::pause(const World& world) {
    const AudioSystem* a = world.service<AudioSystem>();
    return a && a->listener_paused();
}

}  // namespace engine
