#include "app/runner.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "app/autoplay.h"
#include "app/window_loop.h"
#include "engine/world.h"
#include "state/weaponeCounter.h"

namespace game {
void register_all();
}

namespace app {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;

std::filesystem::path assets_dir(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    return SEPAR_ASSET_DIR;
}
}  // namespace

int run(const Options& options) {
    try {
        engine::register_engine_components();
        game::register_all();
        engine::WorldOptions wo;
        wo.assets = assets_dir(options);
        std::filesystem::path data = options.data_dir.empty() ? engine::default_data_dir()
                                                              : std::filesystem::path(options.data_dir);
        engine::ensure_dir(data);
        wo.store = engine::Store::open(data / "settings.db");
        wo.seed = options.seed.value_or(0);
        wo.dev_keys = options.dev_keys;
        engine::World world(std::move(wo));
        engine::install_headless(world);
        // The screen the game will show, before the scene's components measure it at start
        // (the screen-centre lock keeps the centre it found then).
        if (engine::Input* input = world.service<engine::Input>())
            input->set_screen_size(options.width, options.height);
        if (world.build_list().empty()) {
            std::fprintf(stderr, "separ: no scenes in %s/build.json\n", world.assets().c_str());
            return 1;
        }
        state::first_run_setup(world);  // a stage chosen on the command line starts with the first-run stock too
        world.load_scene_now(options.scene.empty() ? world.build_list().front() : options.scene);

        std::string error;
        std::optional<Autoplay> player;
        if (options.autoplay && options.screenshot.empty()) player.emplace(world, *options.autoplay);
        if (!options.screenshot.empty()) {
            if (!run_screenshot(world, options, error)) {
                std::fprintf(stderr, "separ: no screenshot: %s\n", error.c_str());
                return 1;
            }
        } else if (options.headless || !run_window(world, options, error, player ? &*player : nullptr)) {
            if (!options.headless) std::printf("separ: %s; running headless\n", error.c_str());
            long frames = options.frames.value_or(-1);
            if (options.seconds) frames = static_cast<long>(*options.seconds / kFrameTime + 0.5);
            if (frames < 0) frames = 600;  // ten seconds when nothing else was asked
            for (long i = 0; i < frames && !(player && player->finished()); ++i) {
                if (player) player->before_frame();
                world.frame(kFrameTime);
                if (player) player->after_frame();
            }
        }
        if (player) player->print_outcome();
        world.store().save();
        std::printf("scene: %s\n", world.scene_name().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "separ: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
