/*
 * Keeps clips by name and fills a library from a folder of JSON recipes. load_clip_recipes reads
 * the files in sorted order, synthesises each under its file stem, and throws at the first that
 * fails, so a caller gets the whole folder or nothing.
 */
#include "engine/audio/clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/asset_error.h"
#include "engine/audio/recipe.h"

namespace engine {

void ClipLibrary::add(AudioClip clip) {
    // Copied first because the clip, name included, is moved from in the same call below. An
    // existing name gets the new clip, while holders of the old pointer keep the old one alive.
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

ClipLibrary load_clip_recipes(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw AssetError(dir.string(), "", "expected a folder of clip recipes");

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // same order, same first error, every run

    ClipLibrary library;
    for (const auto& file : files) {
        const nlohmann::json recipe = read_json_file(file.string(), JsonPathStyle::Dollar);
        try {
            library.add(synthesise(recipe, file.stem().string()));
        } catch (const AssetError& e) {
            // synthesise is given only the stem, so the error is thrown again with the file's full
            // path, its JSON path and expectation kept.
            throw AssetError(file.string(), e.json_path(), e.expected());
        }
    }
    return library;
}

}  // namespace engine
