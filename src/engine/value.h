#pragma once
#include <string>
#include <variant>

#include "engine/ref.h"

namespace engine {

// The one argument a message, a click list entry or an animation event carries.
using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

std::string describe_value(const Value& v);

}  // namespace engine
