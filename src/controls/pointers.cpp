/*
 * Gives the controls one view of touches and mouse, and turns screen points into scene hits.
 * finger_count and finger_position pick their source by the same test, so an index from one fits
 * the other: touches win whenever there are some. tapped works apart from that list, from the
 * "Fire1" button and the mouse position through pick.
 */
#include "controls/pointers.h"

#include <cmath>

#include "engine/render/scene/camera.h"

namespace controls {

namespace {
bool mouse_is_finger(const engine::Input& input) { return input.touch_count() == 0 && input.get_mouse_button(0); }
}  // namespace

int finger_count(const engine::Input& input) {
    if (input.touch_count() > 0) return input.touch_count();
    return mouse_is_finger(input) ? 1 : 0;
}

engine::Vec2 finger_position(const engine::Input& input, int index) {
    return input.touch_count() > 0 ? input.touch(index).position : input.mouse_position();
}

std::optional<engine::Vec2> first_finger_left_of(const engine::Input& input, float x_limit) {
    const int n = finger_count(input);
    for (int i = 0; i < n; ++i)
        if (const engine::Vec2 p = finger_position(input, i); p.x < x_limit) return p;
    return std::nullopt;
}

std::optional<engine::PhysicsHit> pick(engine::World& world, engine::Vec2 point) {
    const engine::Camera* cam = engine::Camera::main(world);
    if (!cam) return std::nullopt;
    // Camera screen points count from the bottom left.
    const engine::Ray ray =
        cam->screen_point_to_ray({point.x, static_cast<float>(cam->screen_height()) - point.y});
    // The flip above feeds the camera: on a 1080 pixel high screen, y 100 from the top becomes
    // 980.
    return engine::physics(world).raycast(ray.origin, ray.direction);
}

bool tapped(engine::SceneObject& o) {
    const engine::Input* input = o.world().service<engine::Input>();
    if (!input || !input->get_button_down("Fire1")) return false;
    const auto hit = pick(o.world(), input->mouse_position());
    // Compares with the first hit, so an object hidden behind another collider is not tapped.
    return hit && hit->object == &o;
}

}  // namespace controls

namespace controls {

engine::Vec2 corrected_touch_movement(const engine::Touch& touch, float dt) {
    // A frame of 0.02 s and a touch time of 0.04 s give 0.5; a zero touch time skips the division.
    float k = touch.delta_time != 0 ? dt / touch.delta_time : 0.0f;
    if (k == 0 || !std::isfinite(k)) k = 1;
    return engine::Vec2(touch.delta_position.x, -touch.delta_position.y) * k;
}

engine::Vec2 y_up(const engine::Input& input, engine::Vec2 p) {
    return {p.x, static_cast<float>(input.screen_height()) - p.y};
}

}  // namespace controls
