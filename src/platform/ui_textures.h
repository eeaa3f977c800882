#pragma once
// Interface textures named by asset id, drawn once from assets/textures/<id>.json.
#include <filesystem>
#include <string_view>

#include "engine/describe.h"
#include "engine/render/texture.h"

namespace platform {

class UiTextures {
public:
    // The texture of `id` under `assets`, loaded on first use; null when the id names no
    // recipe that loads (logged once per id).
    const engine::render::TextureRef& find(const std::filesystem::path& assets, std::string_view id);
    size_t size() const { return textures_.size(); }

private:
    engine::StringMap<engine::render::TextureRef> textures_;  // failures kept as null
};

}  // namespace platform
