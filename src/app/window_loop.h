#pragma once
#include "app/options.h"
#include "engine/world.h"

namespace app {

class Session;

// Plays the world in a window until it quits, the frame limit or the end of the
// session (its player's stage or campaign, or its replay); returns false (with `error`)
// when no window can be opened. The session acts ahead of each frame, after the window's
// own input (which a replay leaves out).
bool run_window(engine::World& world, const Options& options, std::string& error, Session* session = nullptr);

// Runs the world offscreen for the frames asked and writes the last one to a PNG.
bool run_screenshot(engine::World& world, const Options& options, std::string& error);

}  // namespace app
