/*
 * Logs the mouse's change since the last accepted position and turns the object by it, one degree
 * per unit.
 */
#include "controls/RotateByMouse.h"

#include <cstdio>

#include "controls/pointers.h"
#include "engine/log.h"

namespace controls {

void RotateByMouse::on_start() {
    newp = oldp;
    deltap = engine::Vec3(0.0f);
}

void RotateByMouse::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    newp = engine::Vec3(y_up(*input, input->mouse_position()), 0.0f);
    const engine::Vec3 change = newp - oldp;
    // Below a length of 0.00001 nothing turns; oldp stays put, so tiny moves add up until they
    // count.
    if (glm::dot(change, change) < 1e-10f) return;
    deltap = change;
    oldp = newp;
    char line[96];
    std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", deltap.x, deltap.y, deltap.z);
    engine::log_info(line);
    // The pivot is the object's own position, so it turns without moving.
    const engine::Vec3 at = transform().position();
    transform().rotate_around(at, {0, 1, 0}, deltap.x);
    transform().rotate_around(at, {0, 0, 1}, deltap.y);
}

void RotateByMouse::describe(engine::Describe<RotateByMouse>& d) {
    d.field("newp", &RotateByMouse::newp).field("oldp", &RotateByMouse::oldp).field("deltap", &RotateByMouse::deltap);
}

}  // namespace controls
