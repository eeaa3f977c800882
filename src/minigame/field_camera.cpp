/*
 * Converts between pointer pixels and points on the field through the main camera, which is looked
 * up again on each call. Both directions flip y with the camera's screen height, so a change to
 * one needs the same change in the other.
 */
#include "minigame/field_camera.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/scene/camera.h"

namespace minigame {

// Camera screen points run from the bottom left; the pointer's from the top left.

engine::Vec3 screen_to_world(const engine::World& world, engine::Vec2 pixels) {
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return engine::Vec3(0.0f);
    const float height = static_cast<float>(camera->screen_height());
    const engine::Ray ray = camera->screen_point_to_ray({pixels.x, height - pixels.y});
    // A ray nearly parallel to the field would make the division below blow up.
    if (std::fabs(ray.direction.z) < 1e-6f) return engine::Vec3(0.0f);
    // Solves origin.z + t * direction.z = 0 for t: from z = -10 with direction.z = 0.5, t is 20.
    engine::Vec3 p = ray.point(-ray.origin.z / ray.direction.z);
    p.z = 0.0f;  // exactly on the field, whatever rounding left
    return p;
}

engine::Vec2 world_to_screen(const engine::World& world, engine::Vec3 point) {
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return engine::Vec2(0.0f);
    const engine::Vec3 s = camera->world_to_screen_point(point);
    return {s.x, static_cast<float>(camera->screen_height()) - s.y};
}

engine::Vec2 pointer_pixels(const engine::World& world) {
    const auto* input = world.service<engine::Input>();
    return input ? input->mouse_position() : engine::Vec2(0.0f);
}

}  // namespace minigame
