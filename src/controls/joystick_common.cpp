#include "controls/joystick_common.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/scene/render_assets.h"

namespace controls {

engine::Rect square_at(engine::Vec2 centre, float side) {
    return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

int to_pixel(float v) {
    constexpr float kLimit = 1.0e9f;  // well inside int
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

void return_knob(engine::Vec2& knob, engine::Vec2& offset, engine::Vec2 centre, bool soft, float speed, float dt) {
    knob = soft ? knob - offset * dt * speed : centre;
    offset = knob - centre;
}

void turn_carriers(engine::SceneObject& x_carrier, engine::SceneObject& y_carrier, float yaw, float pitch) {
    x_carrier.transform().rotate({0, yaw, 0});
    y_carrier.transform().rotate({pitch, 0, 0});
}

engine::render::TextureRef sprite_texture(engine::World& world, const engine::Sprite& sprite) {
    if (sprite.texture || sprite.id.empty()) return sprite.texture;
    return engine::render_assets(world).find_texture(sprite.id);
}

}  // namespace controls
