// A scene file the user names with --scene-file: loaded and started in a fresh world.
#include "common.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::register_components();
    const auto file = fuzz::scratch_assets() / "scenes" / "fuzz.json";
    fuzz::write_file(file, fuzz::as_text(data, size));
    engine::LogCapture quiet;
    engine::WorldOptions options;
    options.assets = fuzz::scratch_assets();
    engine::World world(std::move(options));
    engine::install_headless(world);
    try {
        world.load_scene_file(file);
        world.frame(1.0f / 60.0f);
    } catch (const engine::LoadError& e) {
        fuzz::check_message(e.what());
    }
    return 0;
}
