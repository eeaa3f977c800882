#pragma once
// Screen pixels to the mini-game's world and back, through the scene's main camera
// ("Main Camera", tagged "MainCamera"). The field lies on z = 0.
#include "engine/world.h"

namespace minigame {

// A pixel (from the top left) as the world point on z = 0 under it; the origin when the
// scene has no main camera or the camera looks along the plane.
engine::Vec3 screen_to_world(const engine::World& world, engine::Vec2 pixels);
// A world point as pixels from the top left; (0, 0) without a main camera.
engine::Vec2 world_to_screen(const engine::World& world, engine::Vec3 point);
// The pointer (mouse, or the first touch through the simulated mouse), in pixels.
engine::Vec2 pointer_pixels(const engine::World& world);

}  // namespace minigame
