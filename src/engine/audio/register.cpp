/*
 * Adds the audio source and listener components to the registry under string names.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/registry.h"

namespace engine {

void register_engine_audio() {
    registry().add<AudioSource>("AudioSource");
    registry().add<AudioListenerComponent>("AudioListener");
}

}  // namespace engine
