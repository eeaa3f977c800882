/*
 * Looks up an interface texture by id and, on the first request, builds it from a JSON recipe and
 * keeps the result in a map. The id is checked before it becomes part of a path. A failed load is
 * stored as null, so a bad id is logged and tried once, not at each lookup.
 */
#include "platform/ui_textures.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/render/texture_recipes.h"

namespace platform {

namespace {

// A relative path of plain segments: scene data must not reach outside the textures.
bool safe_id(std::string_view id) {
    if (id.empty() || id.front() == '/' || id.find('\\') != std::string_view::npos ||
        id.find('\0') != std::string_view::npos)
        return false;
    // The bound is <= so that a trailing slash is refused: for "a/" begin reaches 2, the size, and
    // the segment there is empty. For "a/b" the second pass moves begin to 4 and the loop ends.
    for (size_t begin = 0; begin <= id.size();) {
        const size_t end = std::min(id.find('/', begin), id.size());
        const std::string_view segment = id.substr(begin, end - begin);
        if (segment.empty() || segment == "." || segment == "..") return false;
        begin = end + 1;
    }
    return true;
}

engine::render::TextureRef load(const std::filesystem::path& assets, std::string_view id) {
    if (!safe_id(id)) {
        engine::log_warning("ui: texture \"" + std::string(id) + "\": not a texture id");
        return nullptr;
    }
    try {
        const std::filesystem::path path = assets / "textures" / (std::string(id) + ".json");
        return std::make_shared<const engine::render::Texture>(engine::render::load_texture_recipe(path.string()));
    } catch (const std::exception& e) {
        engine::log_warning("ui: texture \"" + std::string(id) + "\": " + e.what());
        return nullptr;
    }
}

}  // namespace

const engine::render::TextureRef& UiTextures::find(const std::filesystem::path& assets, std::string_view id) {
    if (auto found = textures_.find(id); found != textures_.end()) return found->second;
    // The key is the id alone, so `assets` matters only on the first lookup of an id.
    return textures_.emplace(std::string(id), load(assets, id)).first->second;
}

}  // namespace platform
