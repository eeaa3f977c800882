#include "app/runner.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/json_reader.h"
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

// The player's stored settings; without a usable data folder, settings in memory for
// this run (the store itself says so when its file cannot be used).
std::unique_ptr<engine::Store> open_store(const Options& o) {
    try {
        const std::filesystem::path data =
            o.data_dir.empty() ? engine::default_data_dir() : std::filesystem::path(o.data_dir);
        engine::ensure_dir(data);
        return engine::Store::open(data / "settings.db");
    } catch (const engine::DataDirError& e) {
        engine::log_error(std::string(e.what()) +
                          ". The game runs on settings in memory: changes in this run will not be kept.");
        return engine::Store::in_memory();
    }
}
}  // namespace

int run(const Options& options) {
    try {
        engine::register_engine_components();
        game::register_all();
        engine::WorldOptions wo;
        wo.assets = assets_dir(options);
        if (options.max_file_mb) engine::set_json_file_limit(std::uintmax_t(*options.max_file_mb) << 20);
        wo.store = open_store(options);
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
        if (!options.scene_file.empty()) {
            world.load_scene_file(options.scene_file);
        } else if (!options.scene.empty() && world.build_index_of(options.scene) < 0) {
            std::fprintf(stderr, "separ: --scene: no scene \"%s\" in the build list of %s/build.json (--scene-file "
                                 "starts in a scene file)\n", engine::escape_text(options.scene).c_str(),
                         world.assets().c_str());
            return 2;
        } else {
            world.load_scene_now(options.scene.empty() ? world.build_list().front() : options.scene);
        }

        std::string error;
        std::optional<Autoplay> player;
        if (options.autoplay && options.screenshot.empty()) player.emplace(world, *options.autoplay);
        if (!options.screenshot.empty()) {
            if (!run_screenshot(world, options, error)) {
                std::fprintf(stderr, "separ: no screenshot: %s\n", error.c_str());
                return 1;
            }
        } else if (options.headless || !run_window(world, options, error, player ? &*player : nullptr)) {
            if (!options.headless) {
                std::fprintf(stderr,
                             "separ: no display was found: %s.\n"
                             "separ: without a display, play headless (--headless, e.g. --headless --autoplay "
                             "--seconds 60), take a screenshot (--screenshot out.png --frames 30), or start a "
                             "virtual display (xvfb-run -a ./play)\n",
                             error.c_str());
                return 1;
            }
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
        std::printf("scene: %s\n", world.scene_name().c_str());
        if (!world.store().save()) {
            std::fprintf(stderr, "separ: the settings could not be saved to %s: this run's progress is lost "
                                 "(the log above says why)\n", world.store().file().c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "separ: %s\n", engine::escape_text(e.what()).c_str());
        return 1;
    }
}

}  // namespace app
