#pragma once
// The menus' sounds go through the engine's audio; a clip left empty in a scene is silence.
#include "engine/audio/clip_field.h"
#include "engine/math_types.h"

namespace engine {
class World;
}

namespace state {

// A one-shot at a point; an unknown clip is logged once, naming `who` asked for it.
void play_at_point(engine::World& world, const engine::ClipRef& clip, engine::Vec3 position, float volume,
                   const char* who);

}  // namespace state
