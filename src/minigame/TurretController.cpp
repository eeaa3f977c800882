/*
 * Turns the object towards the pointer on every physics step. Both points are converted to screen
 * pixels with y up, and the direction between them becomes a rotation about z.
 */
#include "minigame/TurretController.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/math.h"
#include "minigame/field_camera.h"

namespace minigame {
namespace {
// Screen pixels with y up, so the angle turns the way the world does.
engine::Vec3 y_up(const engine::World& world, engine::Vec2 pixels) {
    const auto* input = world.service<engine::Input>();
    // The height cancels out in dy, so the fallback doesn't affect the angle.
    const float height = input ? static_cast<float>(input->screen_height()) : 720.0f;
    return {pixels.x, height - pixels.y, 0.0f};
}
}  // namespace

void TurretController::on_physics_step() {
    mouse_pos = y_up(world(), pointer_pixels(world()));
    object_pos = y_up(world(), world_to_screen(world(), transform().position()));
    const float dx = mouse_pos.x - object_pos.x;
    const float dy = mouse_pos.y - object_pos.y;
    // At rotation 0 the turret has to point up: a pointer straight above gives 90 - 90 = 0, one to
    // the right -90.
    angle = std::atan2(dy, dx) * engine::kRad2Deg - 90.0f;
    transform().set_rotation(engine::euler({0.0f, 0.0f, angle}));
}

void TurretController::describe(engine::Describe<TurretController>& d) {
    d.field("mouse_pos", &TurretController::mouse_pos)
        .field("object_pos", &TurretController::object_pos)
        .field("angle", &TurretController::angle);
}

}  // namespace minigame
