#pragma once
// The scene's shared sound player. The first one created in a scene takes over
// `Instance`; later ones remove their own object. `Instance` reads empty once its
// object is gone, so the next scene's manager takes over.
#include "engine/audio/audio_source.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

class AudioManager;
// The scene's sound player, one per world (a service of the world).
struct AudioManagerSlot {
    engine::Ref<AudioManager> Instance;
};

class AudioManager : public engine::Component {
public:
    static engine::Ref<AudioManager>& Instance(engine::World& world) {
        return world.service_or_make<AudioManagerSlot>().Instance;
    }

    engine::Ref<engine::AudioSource> audioSource;  // added to this object at creation

    // Plays `clip` on the source unless it is already playing.
    void PlaySound(const engine::ClipRef& clip, float volume);
    // Plays `clip` over whatever is playing.
    void PlaySoundOneShot(const engine::ClipRef& clip, float volume);
    void StopSound();

    void on_create();
    void on_removed(engine::RemoveReason);

    static void describe(engine::Describe<AudioManager>& d) {
        d.field("audioSource", &AudioManager::audioSource).op("StopSound", &AudioManager::StopSound);
    }
};

}  // namespace hud
