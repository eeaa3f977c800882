/*
 * Answers false and an empty name whatever the arguments.
 */
#include "state/input_hooks.h"

namespace state {

bool key_released(engine::World&, std::string_view) { return false; }
std::string_view collider_object_name(engine::Collider&) { return {}; }

}  // namespace state
