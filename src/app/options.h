#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

// How the autoplay reaches the screen: one mouse pointer, as on the desktop, or fingers.
enum class PlayInput { Mouse, Touch };

struct Options {
    bool headless = false;
    std::string scene;              // empty: build index 0
    std::optional<long> frames;
    std::optional<double> seconds;  // of game time
    std::string data_dir;           // empty: the user's data directory
    std::optional<unsigned long long> seed;
    bool dev_keys = false;
    std::optional<PlayInput> autoplay;  // aim and fire through the screen as a player would
    std::string assets;             // empty: the assets the game was built with
    std::string screenshot;         // a PNG to write offscreen after the frames
    int width = 1280;               // window or screenshot size
    int height = 720;
    std::optional<std::array<int, 4>> safe_area;  // x, y, width, height: pixels from the top left
    bool campaign = false;          // with the autoplay: every stage in turn from the start-up scene
    std::string record;             // write the run's input, frame by frame, to this file
    std::string replay;             // play a recorded run back
};

struct ParseResult {
    Options options;
    int exit_code = -1;  // >= 0: stop with this code (help printed, or a usage error)
};

// Parses the command line; usage errors print a message and give exit code 2.
ParseResult parse_options(int argc, const char* const* argv);

}  // namespace app
