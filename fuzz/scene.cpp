// A scene file the user names with --scene-file: loaded, started and run for a frame.
// One world serves every input (making a world, with its physics, costs more than most
// loads); each load replaces the scene before.
#include <memory>

#include "common.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::register_components();
    static const auto file = fuzz::scratch_assets() / "scenes" / "fuzz.json";
    static engine::LogCapture quiet;
    static const std::unique_ptr<engine::World> world = [] {
        engine::WorldOptions options;
        options.assets = fuzz::scratch_assets();
        auto w = std::make_unique<engine::World>(std::move(options));
        engine::install_headless(*w);
        return w;
    }();
    fuzz::write_file(file, fuzz::as_text(data, size));
    quiet.lines.clear();
    try {
        world->load_scene_file(file);
        world->frame(1.0f / 60.0f);
    } catch (const engine::LoadError& e) {
        fuzz::check_message(e.what());
    }
    return 0;
}
