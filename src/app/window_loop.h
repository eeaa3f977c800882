#pragma once
#include "app/options.h"
#include "engine/world.h"

namespace app {

// Plays the world in a window until it quits or the frame limit; returns false (with
// `error`) when no window can be opened.
bool run_window(engine::World& world, const Options& options, std::string& error);

// Runs the world offscreen for the frames asked and writes the last one to a PNG.
bool run_screenshot(engine::World& world, const Options& options, std::string& error);

}  // namespace app
