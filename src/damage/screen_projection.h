#pragma once
// World to screen for the health bars: the camera's own world_to_screen_point; for a camera
// object without a Camera component, its pose with the default 60 degree vertical field
// of view.
#include <optional>

#include "engine/object.h"

namespace engine {
class Camera;
}

namespace damage {

// Pixels from the bottom left (y up) and the depth in front of the camera; nothing when
// the point is behind it or the screen has no size.
std::optional<engine::Vec3> world_to_screen_point(const engine::SceneObject& camera, engine::Vec3 point,
                                                  engine::Vec2 screen);
// The same with camera's Camera component found already (null: it has none).
std::optional<engine::Vec3> world_to_screen_point(const engine::SceneObject& camera, const engine::Camera* component,
                                                  engine::Vec3 point, engine::Vec2 screen);

}  // namespace damage
