#pragma once
// What the two on-screen joysticks share: the knob's glide back, the squares they draw
// in, the carriers they turn and the textures of their rings.
#include "engine/gui/gui.h"
#include "engine/ui/graphics.h"

namespace controls {

// Joystick offsets of this many pixels turn the carriers one degree per second.
inline constexpr float kPixelsPerDegree = 25.0f;

// The square of side `side` centred on `centre`.
engine::Rect square_at(engine::Vec2 centre, float side);
// A GUI coordinate truncated to whole pixels (saturating, NaN to 0).
int to_pixel(float v);
// The knob glides back: exponentially with the soft return, else at once. `offset`
// becomes the knob's new offset from the centre.
void return_knob(engine::Vec2& knob, engine::Vec2& offset, engine::Vec2 centre, bool soft, float speed, float dt);
// Yaw about the x carrier's own vertical axis, pitch about the y carrier's own
// horizontal axis.
void turn_carriers(engine::SceneObject& x_carrier, engine::SceneObject& y_carrier, float yaw, float pitch);
// The texture a sprite field names: its own, else the recipe of its id (null if none).
engine::render::TextureRef sprite_texture(engine::World& world, const engine::Sprite& sprite);

}  // namespace controls
