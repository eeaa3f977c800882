/*
 * Plays a one-shot clip at a position once its reference resolves: an empty reference returns
 * silently, an unresolved one is logged with the caller's name.
 */
#include "state/sound.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"

namespace state {

void play_at_point(engine::World& world, const engine::ClipRef& clip, engine::Vec3 position, float volume,
                   const char* who) {
    if (clip.empty()) return;
    if (const auto& made = clip.resolve(world)) engine::audio(world).play_clip_at_point(made, position, volume);
    else engine::log_unknown_clip(clip.name(), who);
}

}  // namespace state
