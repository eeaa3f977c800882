#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/describe.h"

namespace engine {

// Clips and animator controllers by name, each file loaded once. A world service
// (install_animation adds it).
class AnimationLibrary {
public:
    explicit AnimationLibrary(std::filesystem::path assets) : assets_(std::move(assets)) {}

    // From animations/<name>.json; nullptr if there is no such file. A bad file throws
    // LoadError (and is read again when asked again).
    const AnimationClip* clip(std::string_view name);
    // From animations/controllers/<name>.json, likewise.
    const AnimatorController* controller(std::string_view name);
    // A clip made in code (tests, tools), found by its name from now on.
    const AnimationClip& add(AnimationClip clip);

private:
    std::filesystem::path assets_;
    StringMap<std::unique_ptr<AnimationClip>> clips_;  // nullptr: no such file
    StringMap<std::unique_ptr<AnimatorController>> controllers_;
};

}  // namespace engine
