#pragma once

namespace engine {

// Adds Animation and Animator to the component registry.
void register_engine_animation();

}  // namespace engine
