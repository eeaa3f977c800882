#include "minigame/field_camera.h"

#include <algorithm>

#include "engine/input/input.h"

namespace minigame {
namespace {

struct View {
    engine::Vec2 centre{0.0f};
    engine::Vec2 screen{1280.0f, 720.0f};
    float half_width = kCameraHalfHeight * 1280.0f / 720.0f;
};

View view_of(const engine::World& world) {
    View v;
    if (const auto* input = world.service<engine::Input>())
        v.screen = {static_cast<float>(std::max(input->screen_width(), 1)),
                    static_cast<float>(std::max(input->screen_height(), 1))};
    v.half_width = kCameraHalfHeight * v.screen.x / v.screen.y;
    const engine::SceneObject* camera = world.find("Main Camera");
    if (!camera) camera = world.find_with_tag("MainCamera");
    if (camera) {
        const engine::Vec3 p = camera->transform().position();
        v.centre = {p.x, p.y};
    }
    return v;
}

}  // namespace

engine::Vec3 screen_to_world(const engine::World& world, engine::Vec2 pixels) {
    const View v = view_of(world);
    const float nx = pixels.x / v.screen.x * 2.0f - 1.0f;
    const float ny = 1.0f - pixels.y / v.screen.y * 2.0f;
    return {v.centre.x + nx * v.half_width, v.centre.y + ny * kCameraHalfHeight, 0.0f};
}

engine::Vec2 world_to_screen(const engine::World& world, engine::Vec3 point) {
    const View v = view_of(world);
    const float nx = (point.x - v.centre.x) / v.half_width;
    const float ny = (point.y - v.centre.y) / kCameraHalfHeight;
    return {(nx + 1.0f) * 0.5f * v.screen.x, (1.0f - ny) * 0.5f * v.screen.y};
}

engine::Vec2 pointer_pixels(const engine::World& world) {
    const auto* input = world.service<engine::Input>();
    return input ? input->mouse_position() : engine::Vec2(0.0f);
}

}  // namespace minigame
