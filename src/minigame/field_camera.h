#pragma once
// Screen pixels to the mini-game's world and back, through the orthographic camera
// "Main Camera" (tagged "MainCamera"), which looks along +z from its position.
#include "engine/world.h"

namespace minigame {

// World units shown above and below the camera's centre.
inline constexpr float kCameraHalfHeight = 17.0f;

// A pixel (from the top left) as a world point on z = 0.
engine::Vec3 screen_to_world(const engine::World& world, engine::Vec2 pixels);
// A world point as pixels from the top left.
engine::Vec2 world_to_screen(const engine::World& world, engine::Vec3 point);
// The pointer (mouse, or the first touch through the simulated mouse), in pixels.
engine::Vec2 pointer_pixels(const engine::World& world);

}  // namespace minigame
