/*
 * Finds the texture for a sprite, asking the world's render assets only when the sprite carries an
 * id but no texture.
 */
#include "hud/sprites.h"

#include "engine/render/scene/render_assets.h"

namespace hud {

engine::render::TextureRef sprite_texture(engine::World& world, const engine::Sprite& sprite) {
    if (sprite.texture || sprite.id.empty()) return sprite.texture;
    return engine::render_assets(world).find_texture(sprite.id);
}

}  // namespace hud
