#pragma once
// Fingers and taps as the controls read them. Positions are the engine's: pixels from
// the top left, which is also the immediate-mode GUI's space.
#include <optional>

#include "engine/input/input.h"
#include "engine/physics/components/physics_3d_system.h"

namespace controls {

// The frame's touches; on a desktop with no touch, the held left mouse button counts as
// one finger at the mouse, so the mouse drives what a finger does.
int finger_count(const engine::Input& input);
engine::Vec2 finger_position(const engine::Input& input, int index);  // index < finger_count

// The first finger whose x is below `x_limit`, in the engine's touch order.
std::optional<engine::Vec2> first_finger_left_of(const engine::Input& input, float x_limit);

// What the ray from the main camera through a screen point (top-left pixels) hits first;
// nothing without a main camera.
std::optional<engine::PhysicsHit> pick(engine::World& world, engine::Vec2 point);
// "Fire1" went down this frame over a collider of the object.
bool tapped(engine::SceneObject& o);

}  // namespace controls

namespace controls {

// A touch's movement since the last frame, y up, scaled by the frame time over the time
// since it last changed (a touch reporting less often than frames come moves as much in
// total). k is 1 when that ratio is 0 or not finite.
engine::Vec2 corrected_touch_movement(const engine::Touch& touch, float dt);
// A top-left screen point as a bottom-left one (how positions are shown and logged).
engine::Vec2 y_up(const engine::Input& input, engine::Vec2 top_left);

}  // namespace controls
