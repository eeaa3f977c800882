/*
 * Builds the draw data of one frame from the scene and the interface, and links the stored quality
 * choice to the engine's level. The first-run choice is only written to the store, so
 * apply_stored_quality has to follow it.
 */
#include "app/view.h"

#include "engine/render/scene/collect_scene.h"
#include "engine/render/scene/quality.h"

namespace app {
namespace {
constexpr std::string_view kQualityKey = "Quality";
}  // namespace

const engine::render::RenderFrame& View::build(const engine::World& world, int width, int height) {
    frame_.clear();
    engine::render::collect_scene(world, frame_, width, height);
    ui_.present(world, frame_, width, height);
    return frame_;
}

bool software_renderer(std::string_view name) {
    // Searched as parts of the name, case-sensitively, since drivers add details around them.
    for (std::string_view s : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(s) != std::string_view::npos) return true;
    return false;
}

void choose_first_run_quality(engine::World& world, std::string_view renderer_name) {
    engine::Store& store = world.store();
    if (store.has_key(kQualityKey) || !software_renderer(renderer_name)) return;
    store.set_string(kQualityKey, std::string(kQualityChoices[kSoftwareQuality]));
}

void apply_stored_quality(engine::World& world) {
    const std::string stored = world.store().get_string(kQualityKey);
    // The position in the list is the level: "bala" sets 3.
    for (size_t level = 0; level < kQualityChoices.size(); ++level)
        if (stored == kQualityChoices[level]) engine::quality_settings(world).set_level(static_cast<int>(level));
}

}  // namespace app
