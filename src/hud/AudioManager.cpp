/*
 * Claims the world's shared slot at creation and adds the audio source that the play and stop
 * calls use. Those calls do nothing while that source is missing, as on a duplicate, which returns
 * before adding one.
 */
#include "hud/AudioManager.h"

#include "engine/world.h"

namespace hud {

void AudioManager::on_create() {
    engine::Ref<AudioManager>& instance = Instance(world());
    if (instance) {
        world().remove(object());
        return;
    }
    instance = engine::Ref<AudioManager>(this);
    engine::AudioSource& source = world().add<engine::AudioSource>(object());
    source.play_on_awake = false;
    audioSource = engine::Ref<engine::AudioSource>(&source);
}

void AudioManager::on_removed(engine::RemoveReason) {
    engine::Ref<AudioManager>& instance = Instance(world());
    // A duplicate being removed must not clear the slot held by the first manager.
    if (instance == this) instance.reset();
}

void AudioManager::PlaySound(const engine::ClipRef& clip, float volume) {
    engine::AudioSource* source = audioSource.get();
    // A clip requested while another plays is dropped, not queued.
    if (!source || source->is_playing()) return;
    source->clip = clip;
    source->volume = volume;
    source->Play();
}

void AudioManager::PlaySoundOneShot(const engine::ClipRef& clip, float volume) {
    if (engine::AudioSource* source = audioSource.get()) source->play_one_shot(clip, volume);
}

void AudioManager::StopSound() {
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

}  // namespace hud
