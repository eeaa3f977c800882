#pragma once
#include "app/options.h"
#include "engine/world.h"

namespace app {

class Autoplay;

// Plays the world in a window until it quits, the frame limit or, with a `player`, the
// end of its stage; returns false (with `error`) when no window can be opened. The
// player's input goes in with the window's own, ahead of each frame.
bool run_window(engine::World& world, const Options& options, std::string& error, Autoplay* player = nullptr);

// Runs the world offscreen for the frames asked and writes the last one to a PNG.
bool run_screenshot(engine::World& world, const Options& options, std::string& error);

}  // namespace app
