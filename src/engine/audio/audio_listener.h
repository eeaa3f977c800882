#pragma once
#include "engine/component.h"
#include "engine/describe.h"

namespace engine {

// Marks where the player hears from (usually the main camera); the first enabled one
// wins. Registered as "AudioListener"; the class name keeps clear of the mixer's
// listener state. The static accessors are the global listener volume and pause.
class AudioListenerComponent : public Component {
public:
    static void set_volume(World& world, float volume);  // 0..1
    static float volume(const World& world);
    static void set_pause(World& world, bool paused);
    static bool pause(const World& world);

    static void describe(Describe<AudioListenerComponent>&) {}
};

}  // namespace engine
