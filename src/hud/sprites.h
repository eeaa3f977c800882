#pragma once
// Textures of the radar's sprite fields: the sprite's own, else the recipe its id names.
#include "engine/render/texture.h"
#include "engine/ui/graphics.h"
#include "engine/world.h"

namespace hud {

// Null when the sprite is empty or names no recipe that loads.
engine::render::TextureRef sprite_texture(engine::World& world, const engine::Sprite& sprite);

}  // namespace hud
