/*
 * Turns a world point into screen pixels plus depth, through the Camera component if there is one
 * and through the object's pose otherwise.
 */
#include "damage/screen_projection.h"

#include <cmath>

#include "engine/render/scene/camera.h"

namespace damage {

std::optional<engine::Vec3> world_to_screen_point(const engine::SceneObject& camera, engine::Vec3 point,
                                                  engine::Vec2 screen) {
    return world_to_screen_point(camera, camera.get_component<engine::Camera>(), point, screen);
}

std::optional<engine::Vec3> world_to_screen_point(const engine::SceneObject& camera, const engine::Camera* cam,
                                                  engine::Vec3 point, engine::Vec2 screen) {
    constexpr float kFieldOfView = 60;
    // Written as a negated test so that a NaN size is refused as well.
    if (!(screen.x > 0 && screen.y > 0)) return std::nullopt;
    if (cam) {
        const engine::Vec3 p = cam->world_to_screen_point(point);
        if (!(p.z > 0)) return std::nullopt;
        return p;
    }
    const engine::Vec3 local = camera.transform().inverse_transform_point(point);
    // The small margin keeps the divisions by local.z below away from zero.
    if (!(local.z > 0.0001f)) return std::nullopt;
    const float f = 1.0f / std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float aspect = screen.x / screen.y;
    const float ndc_x = local.x * f / (aspect * local.z);
    const float ndc_y = local.y * f / local.z;
    // On a 1080 pixel high screen, local (0, 1, 1.732) gives ndc_y 1 and so y 1080, the top edge.
    return engine::Vec3((ndc_x + 1) * 0.5f * screen.x, (ndc_y + 1) * 0.5f * screen.y, local.z);
}

}  // namespace damage
