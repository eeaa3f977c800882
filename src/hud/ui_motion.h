#pragma once
// Moving an object on the screen the way the menus' moving texts do: an interface object
// by its anchored position (canvas units), any other by its local position.
#include "engine/math_types.h"

namespace engine {
class SceneObject;
}

namespace hud {

void move_by(engine::SceneObject& o, engine::Vec2 delta);

}  // namespace hud
