#pragma once
#include "app/options.h"

namespace app {

// Runs the game with the options; returns the process exit code.
int run(const Options& options);

}  // namespace app
