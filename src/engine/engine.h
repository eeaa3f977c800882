#pragma once
// The engine's own components and services in one call each, for the app and tests.
#include "engine/world.h"

namespace engine {

// Adds the engine's components (interface, audio, animation, 2D and 3D physics,
// terrain, navigation, rendering) to the registry.
void register_engine_components();

// Installs the services a headless world runs with: input, GUI passes and interface
// events, recorded audio, animation, 2D and 3D physics, the scene's rendering state.
void install_headless(World& world);

}  // namespace engine
