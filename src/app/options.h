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
    std::string scene;              // a scene of the build list; empty: build index 0
    std::string scene_file;         // or a scene file the user names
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
    std::optional<int> from_stage;  // with the campaign: stages before it count as won
    std::string record;             // write the run's input, frame by frame, to this file
    std::string replay;             // play a recorded run back
    std::optional<int> max_file_mb;  // largest scene or template file read, in MB
    int fps = 60;                   // the window's frame cap when presents do not wait; 0: none
};

struct ParseResult {
    Options options;
    int exit_code = -1;  // >= 0: stop with this code (help printed, or a usage error)
};

// Bounds of the numbers the command line takes.
constexpr long kMaxFrames = 24L * 60 * 60 * 60;        // a day of frames at 60 a second
constexpr double kMaxSeconds = 24.0 * 60 * 60;         // a day of game time
constexpr unsigned long long kMaxSeed = 4294967295ULL;  // 2^32 - 1
constexpr int kMaxFileMb = 4096;

// Parses the command line. A usage error prints what was wrong (the option and, for a
// number, its range in words) and then the usage, and gives exit code 2.
ParseResult parse_options(int argc, const char* const* argv);

}  // namespace app
