/*
 * Sets up the world for a run, plays it and turns the result into an exit code. run() settles the
 * options, builds the world and picks a screenshot, a window or a headless loop. Session wraps a
 * frame: before_frame() brings in input from a replay or the autoplay and records it, the world
 * advances by the time it returns, and after_frame() counts the frame and updates the player and
 * the summary. begin() needs the scene loaded, and end() comes after the last frame.
 */
#include "app/runner.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/autoplay_hands.h"
#include "app/window_loop.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/json_reader.h"
#include "engine/log.h"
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
    // Only a DataDirError falls back to memory; other exceptions go on to run(), which prints them
    // and returns 1.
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

// Frames of a headless run: a replay plays its own; the campaign goes on until it stops;
// otherwise what was asked, or ten seconds.
long headless_frames(const Options& o, const Replay* replay) {
    if (replay) return replay->frames();
    // Rounds to the nearest frame. As a float, 1/60 is slightly too large, so 60 s comes to about
    // 3599.9998, which the cast alone would cut to 3599; the added half gives 3600.
    if (o.seconds) return static_cast<long>(*o.seconds / kFrameTime + 0.5);
    if (o.frames) return *o.frames;
    return o.campaign ? -1 : 600;
}
}  // namespace

// ---------------------------------------------------------------- the session

Session::Session(engine::World& world, const Options& options, Replay* replay, const std::string& scene)
    : world_(world), input_(input_of(world)), options_(options), replay_(replay) {
    if (!options.record.empty())
        recorder_ = std::make_unique<Recorder>(options.record, options.seed.value_or(0), scene, input_, world.store());
    // The summary exists to compare a recording with its replay, so other runs go without it.
    if (recorder_ || replay_) summary_.emplace();
}

void Session::begin() {
    // A recording already holds what the autoplay queued, so a live player on top of a replay
    // would add its input a second time.
    if (replay_ || !options_.autoplay || !options_.screenshot.empty()) return;
    if (options_.campaign)
        campaign_.emplace(world_, *options_.autoplay, options_.from_stage.value_or(1));
    else {
        const std::string kind = player_kind_of(world_);
        autoplay_ = make_stage_player(world_, *options_.autoplay, kind);
        // A null player is allowed: the frames still run, with nobody playing.
        if (!autoplay_) std::printf("autoplay: no mode for the player kind '%s' yet: nothing is played\n", kind.c_str());
    }
}

float Session::before_frame(float dt) {
    if (replay_) {
        // The recorded frame time replaces the one passed in, so the caller must advance the world
        // by the returned value.
        dt = replay_->feed(frame_, input_);
    } else if (campaign_) {
        campaign_->before_frame();
    } else if (autoplay_) {
        autoplay_->before_frame();
    }
    // Comes last, so that what the autoplay or a replay has just queued for this frame is captured
    // too.
    if (recorder_) recorder_->capture(frame_, dt, input_);
    return dt;
}

void Session::after_frame() {
    // Before a frame runs, frame_ is its number; from here on it is the count of frames done.
    // After frame 1799 it is 1800, the figure end() hands to the recorder.
    ++frame_;
    if (campaign_) campaign_->after_frame();
    if (autoplay_) autoplay_->after_frame();
    if (summary_) summary_->after_frame(world_);
}

bool Session::finished() const {
    if (replay_) return frame_ >= replay_->frames();
    if (campaign_) return campaign_->finished();
    // Without a replay or a player this stays false, and a headless run goes on to its frame
    // limit.
    return autoplay_ && autoplay_->finished();
}

void Session::end() {
    if (autoplay_) autoplay_->print_outcome();
    if (campaign_) campaign_->print_end();
    if (replay_ && !replay_->complete())
        std::printf("replay: the recording has no end line (the recorded run stopped early): played its %ld frames\n",
                    replay_->frames());
    // Throws when the recording could not be written; run() then reports it and returns 1.
    if (recorder_) recorder_->finish(frame_);
    if (summary_) summary_->print(world_);
}

// ---------------------------------------------------------------- the run

int run(const Options& given) {
    try {
        engine::register_engine_components();
        game::register_all();
        std::optional<Replay> replay;
        if (!given.replay.empty()) replay.emplace(given.replay);
        Options options = given;
        // The recording decides the seed, scene and screen size, whatever the command line said,
        // since the same course needs the same start.
        if (replay) {
            options.seed = replay->seed();
            options.scene = replay->scene();
            options.width = replay->width();
            options.height = replay->height();
        }

        engine::WorldOptions wo;
        wo.assets = assets_dir(options);
        // Megabytes to bytes. The value is widened before the shift because 4096 MB is 2^32 bytes,
        // too much for an int.
        if (options.max_file_mb) engine::set_json_file_limit(std::uintmax_t(*options.max_file_mb) << 20);
        // A replay keeps the player's own progress out of it unless a folder is named.
        if (!replay || !options.data_dir.empty()) wo.store = open_store(options);
        // The same default as Session gives the recorder, so the file names the seed the world was
        // built with.
        wo.seed = options.seed.value_or(0);
        wo.dev_keys = options.dev_keys;
        engine::World world(std::move(wo));
        engine::install_headless(world);
        // The screen the game will show, before the scene's components measure it at start
        // (the screen-centre lock keeps the centre it found then).
        engine::Input& input = input_of(world);
        input.set_screen_size(options.width, options.height);
        if (const auto& a = options.safe_area)
            input.set_safe_area(engine::Rect{static_cast<float>((*a)[0]), static_cast<float>((*a)[1]),
                                             static_cast<float>((*a)[2]), static_cast<float>((*a)[3])});
        if (replay) {
            input.set_dpi(replay->dpi());
            replay->restore(world.store());
        }
        // This also covers the front() call further down, which needs at least one entry.
        if (world.build_list().empty()) {
            std::fprintf(stderr, "separ: no scenes in %s/build.json\n", world.assets().c_str());
            return 1;
        }
        if (!options.scene.empty() && world.build_index_of(options.scene) < 0) {
            std::fprintf(stderr, "separ: --scene: no scene \"%s\" in the build list of %s/build.json (--scene-file "
                                 "starts in a scene file)\n", engine::escape_text(options.scene).c_str(),
                         world.assets().c_str());
            return 2;
        }
        const std::string scene = options.scene.empty() ? world.build_list().front() : options.scene;
        if (options.campaign && options.from_stage) {
            // Before the recording begins, so that a replay starts from the same store.
            const std::string refused = prepare_campaign_from(world, *options.from_stage);
            if (!refused.empty()) {
                std::fprintf(stderr, "separ: --from-stage %d: %s\n", *options.from_stage, refused.c_str());
                return 2;
            }
        }
        // The recording begins with the store as it was; the first-run set-up then runs
        // the same in the replay.
        Session session(world, options, replay ? &*replay : nullptr, scene);
        state::first_run_setup(world);  // a stage chosen on the command line starts with the first-run stock too
        if (!options.scene_file.empty()) world.load_scene_file(options.scene_file);
        else world.load_scene_now(scene);
        session.begin();

        std::string error;
        if (!options.screenshot.empty()) {
            if (!run_screenshot(world, options, error)) {
                std::fprintf(stderr, "separ: no screenshot: %s\n", error.c_str());
                return 1;
            }
        } else if (options.headless || !run_window(world, options, error, &session)) {
            // Getting here without the headless option means run_window() returned false; with it,
            // the window was never tried. A windowed run that worked skips this whole branch.
            if (!options.headless) {
                std::fprintf(stderr,
                             "separ: no display was found: %s.\n"
                             "separ: without a display, play headless (--headless, e.g. --headless --autoplay "
                             "--seconds 60), take a screenshot (--screenshot out.png --frames 30), or start a "
                             "virtual display (xvfb-run -a ./play)\n",
                             error.c_str());
                return 1;
            }
            const long frames = headless_frames(options, replay ? &*replay : nullptr);
            // Stops at the limit or when the session is finished, whichever comes first. A
            // campaign without a given length has -1 frames, and then only the session ends it.
            for (long i = 0; (frames < 0 || i < frames) && !session.finished(); ++i) {
                const float dt = session.before_frame(kFrameTime);
                world.frame(dt);
                session.after_frame();
            }
        }
        session.end();
        std::printf("scene: %s\n", world.scene_name().c_str());
        // A failed save takes precedence over the session's own exit code, so a calling script
        // learns that progress was lost.
        if (!world.store().save()) {
            std::fprintf(stderr, "separ: the settings could not be saved to %s: this run's progress is lost "
                                 "(the log above says why)\n", world.store().file().c_str());
            return 1;
        }
        return session.exit_code();
    } catch (const std::exception& e) {
        // Errors thrown on the way, such as a malformed replay or a recording that cannot be
        // opened, end here as one message.
        std::fprintf(stderr, "separ: %s\n", engine::escape_text(e.what()).c_str());
        return 1;
    }
}

}  // namespace app
