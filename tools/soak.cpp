// The soak test: one game, one world, for a number of minutes: each stage played through
// by the autoplay, then the menus, again and again. Memory is sampled after every round;
// memory that climbs from round to round is a leak a single run never shows.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"
#include "state/grants.h"
#include "state/weaponeCounter.h"

namespace game {
void register_all();
}

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr long kStageFrames = 300 * 60;  // a stage undecided after 300 s of game time fails
constexpr long kMenuFrames = 120;

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool is_stage(const std::string& name) {
    if (name.size() < 6 || (name[0] != 's' && name[0] != 'S') || name.compare(1, 4, "tage") != 0) return false;
    for (size_t i = 5; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 15.0;
    if (!(minutes > 0 && minutes <= 24 * 60)) {
        std::fprintf(stderr, "usage: separ_soak [MINUTES]   (above 0, up to 1440; default 15)\n");
        return 2;
    }
    engine::register_engine_components();
    game::register_all();
    engine::WorldOptions options;
    options.assets = SEPAR_ASSET_DIR;
    options.seed = 7;
    engine::World world(std::move(options));  // settings in memory: the player's are not touched
    engine::install_headless(world);
    // The first-run stock, then the full option, as a player who bought it: the stock never
    // runs out, so every round can end each stage.
    state::first_run_setup(world);
    state::grant_full_option(world.store());

    std::vector<std::string> stages;
    for (const auto& s : world.build_list())
        if (is_stage(s)) stages.push_back(s);
    const std::vector<std::string> menus = {"MY_UI", "StageBuy", "stages_UI"};

    const bool keep_sound_log = std::getenv("SEPAR_SOAK_KEEP_SOUND_LOG") != nullptr;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(minutes * 60.0);
    long runs = 0, failures = 0, rounds = 0;
    double first_mb = 0, peak_mb = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (const auto& stage : stages) {
            try {
                world.load_scene_now(stage);
                app::Autoplay player(world, app::PlayInput::Mouse);
                long f = 0;
                for (; f < kStageFrames && !player.finished(); ++f) {
                    player.before_frame();
                    world.frame(kFrame);
                    player.after_frame();
                }
                ++runs;
                if (!player.finished()) {
                    ++failures;
                    std::fprintf(stderr, "soak: %s undecided after %ld frames\n", stage.c_str(), f);
                }
            } catch (const std::exception& e) {
                ++runs;
                ++failures;
                std::fprintf(stderr, "soak: %s: %s\n", stage.c_str(), e.what());
            }
        }
        for (const auto& menu : menus) {
            try {
                world.load_scene_now(menu);
                for (long f = 0; f < kMenuFrames; ++f) world.frame(kFrame);
            } catch (const std::exception& e) {
                ++failures;
                std::fprintf(stderr, "soak: %s: %s\n", menu.c_str(), e.what());
            }
        }
        ++rounds;
        // The headless sound output keeps a log of every sound asked for, for tests to read;
        // with SEPAR_SOAK_KEEP_SOUND_LOG=1 it is kept, to see what it costs.
        if (!keep_sound_log)
            if (auto* audio = world.service<engine::AudioSystem>())
                if (auto* log = dynamic_cast<engine::RecordingAudioOutput*>(&audio->output())) log->clear_events();
        const double mb = resident_mb();
        if (rounds == 1) first_mb = mb;
        peak_mb = std::max(peak_mb, mb);
        if (rounds == 1 || rounds % 500 == 0)
            std::fprintf(stderr, "soak: round %ld, %ld stage runs, %ld failures, memory %.1f MB\n", rounds, runs, failures, mb);
        std::fflush(stderr);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "soak: %.1f minutes, %ld rounds, %ld stage runs (%zu stages), %ld failures\n", seconds / 60.0, rounds,
                runs, stages.size(), failures);
    std::fprintf(stderr, "soak: memory after the first round %.1f MB, at the end %.1f MB, peak %.1f MB\n", first_mb,
                resident_mb(), peak_mb);
    return failures == 0 ? 0 : 1;
}
