/*
 * Finds clips and controllers by name, loading each from its folder on first request and keeping
 * it in a map that owns it. Loading a controller asks the same library for its clips, so the clip
 * map fills as well. Clips added from code go into that map too and are found without a file.
 */
#include "engine/animation/library.h"

#include <algorithm>

#include "engine/animation/clip_file.h"
#include "engine/json_reader.h"

namespace engine {
namespace {

// Names come from scenes and code; they never leave their folder.
bool plain_name(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos;
}

template <class T, class Load>
const T* find_or_load(StringMap<std::unique_ptr<T>>& cache, std::string_view name,
                      const std::filesystem::path& assets, const char* folder, Load&& load) {
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    std::unique_ptr<T> loaded;
    const auto file = assets / folder / (std::string(name) + ".json");
    // A refused name ends like a missing file: null is cached, and a file that appears later is
    // not noticed.
    if (plain_name(name) && std::filesystem::is_regular_file(file))
        loaded = std::make_unique<T>(load(file.string(), std::string(name)));
    // Reached only if the load did not throw, so a bad file leaves no entry behind.
    return cache.emplace(std::string(name), std::move(loaded)).first->second.get();
}

}  // namespace

const AnimationClip* AnimationLibrary::clip(std::string_view name) {
    return find_or_load(clips_, name, assets_, "animations", load_clip_file);
}

const AnimatorController* AnimationLibrary::controller(std::string_view name) {
    return find_or_load(controllers_, name, assets_, "animations/controllers",
                        [this](const std::string& file, std::string n) {
                            return parse_controller(read_json_file(file), std::move(n), file, *this);
                        });
}

const AnimationClip& AnimationLibrary::add(AnimationClip clip) {
    for (Curve& c : clip.curves) c.compute_slopes();
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The slot is looked up before the clip, and its name with it, is moved. A cached null or an
    // earlier clip under that name is replaced.
    auto& slot = clips_[clip.name];
    slot = std::make_unique<AnimationClip>(std::move(clip));
    return *slot;
}

}  // namespace engine
