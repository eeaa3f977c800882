#include "state/sound.h"

#include <memory>

#include "engine/world.h"

namespace state {

void Sound::emit(Play p) {
    if (p.clip.empty()) return;  // no clip set in the scene: nothing to play
    if (output) output(p);
    played.push_back(std::move(p));
}

void Sound::play_at_point(std::string_view clip, engine::Vec3 position, float volume) {
    emit({std::string(clip), position, volume, -1});
}

void Sound::play_one_shot(int source, std::string_view clip, float volume) {
    emit({std::string(clip), {}, volume, source});
}

Sound& sound(engine::World& world) {
    if (Sound* s = world.service<Sound>()) return *s;
    return world.set_service(std::make_unique<Sound>());
}

}  // namespace state
