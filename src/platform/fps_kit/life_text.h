#pragma once
// The life counter's text (on the object or the first child with a text), read and written
// as a base-10 integer.
#include <optional>

#include "engine/component.h"

namespace platform {

std::optional<int> read_life(engine::SceneObject* o);
void write_life_text(engine::SceneObject* o, int n);

}  // namespace platform
