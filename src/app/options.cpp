#include "app/options.h"

#include <CLI/CLI.hpp>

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
    cli.add_option("--assets", o.assets, "Folder of the game's scenes and templates")->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
        if (frames->count()) o.frames = frames->as<long>();
        if (seconds->count()) o.seconds = seconds->as<double>();
        if (seed->count()) o.seed = seed->as<unsigned long long>();
    } catch (const CLI::CallForHelp& e) {
        r.exit_code = cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        r.exit_code = 2;
    }
    return r;
}

}  // namespace app
