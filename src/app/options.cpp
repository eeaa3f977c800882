#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace app {

ParseResult parse_options(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    CLI::App cli{"separ: a military action game with Persian texts"};
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_option("--scene", o.scene, "Scene to start in (name, letter case ignored)");
    auto* frames = cli.add_option("--frames", "Number of frames to run, then stop")->check(CLI::PositiveNumber);
    auto* seconds =
        cli.add_option("--seconds", "Seconds of game time to run, then stop")->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    cli.add_option("--data-dir", o.data_dir, "Folder of the stored settings");
    auto* seed = cli.add_option("--seed", "Seed of the random numbers, for repeatable runs");
    cli.add_flag("--dev-keys", o.dev_keys, "Enable the developers' test keys");
    std::string play_input;
    auto* autoplay = cli.add_option("--autoplay", play_input,
                                    "Play the scene through the on-screen controls, then print the outcome: with "
                                    "the mouse (the default) or with touches (--autoplay=touch)")
                         ->expected(0, 1)
                         ->default_str("mouse")
                         ->check(CLI::IsMember({"mouse", "touch"}));
    cli.add_option("--assets", o.assets, "Folder of the game's scenes and templates")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "Render offscreen and write the last frame to this PNG");
    auto* campaign = cli.add_flag("--campaign", o.campaign,
                                  "With --autoplay: play the campaign from the start-up scene through the menus, "
                                  "stage after stage, printing each stage's results; it stops at the first stage it "
                                  "cannot win")
                         ->needs(autoplay);
    auto* record = cli.add_option("--record", o.record, "Write the run's seed, scene, screen and input to this file");
    auto* replay = cli.add_option("--replay", o.replay, "Play back a file written by --record (headless or in a window)")
                       ->check(CLI::ExistingFile);
    std::string size;
    auto* size_opt = cli.add_option("--size", size, "Window or screenshot size, WxH (default 1280x720)");
    std::string safe_area;
    auto* safe_opt = cli.add_option("--safe-area", safe_area,
                                    "The screen's safe area, X,Y,W,H in pixels from the top left (a notch or "
                                    "rounded corners outside it); the whole screen by default");
    campaign->excludes(cli.get_option("--scene"));
    record->excludes(cli.get_option("--screenshot"));
    replay->excludes(record)->excludes(autoplay)->excludes(cli.get_option("--scene"))->excludes(seed)
        ->excludes(size_opt)->excludes(safe_opt)->excludes(frames)->excludes(seconds)->excludes(cli.get_option("--screenshot"));
    try {
        cli.parse(argc, argv);
        if (frames->count()) o.frames = frames->as<long>();
        if (seconds->count()) o.seconds = seconds->as<double>();
        if (seed->count()) o.seed = seed->as<unsigned long long>();
        if (autoplay->count()) o.autoplay = play_input == "touch" ? PlayInput::Touch : PlayInput::Mouse;
        if (size_opt->count()) {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                throw CLI::ValidationError("--size", "expected WxH between 16x16 and 8192x8192, got " + size);
            o.width = w;
            o.height = h;
        }
        if (safe_opt->count()) {
            std::array<int, 4> a{};
            char extra = 0;
            if (std::sscanf(safe_area.c_str(), "%d,%d,%d,%d%c", &a[0], &a[1], &a[2], &a[3], &extra) != 4 || a[0] < 0 ||
                a[1] < 0 || a[2] <= 0 || a[3] <= 0 || a[2] > o.width - a[0] || a[3] > o.height - a[1])
                throw CLI::ValidationError("--safe-area", "expected X,Y,W,H inside the " + std::to_string(o.width) +
                                                              "x" + std::to_string(o.height) + " screen, got " +
                                                              safe_area);
            o.safe_area = a;
        }
    } catch (const CLI::CallForHelp& e) {
        r.exit_code = cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        r.exit_code = 2;
    }
    return r;
}

}  // namespace app
