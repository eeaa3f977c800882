/*
 * Holds the knob's arithmetic for the on-screen joysticks, along with small helpers for other
 * sticks. return_knob must open a pass, since it takes center from the base and place_knob
 * measures from that center; steering then turns the offset into degrees and draw shows the
 * result.
 */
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
    // NaN would pass through clamp, and casting it to int is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

void turn_carriers(engine::SceneObject& x_carrier, engine::SceneObject& y_carrier, float yaw, float pitch) {
    x_carrier.transform().rotate({0, yaw, 0});
    y_carrier.transform().rotate({pitch, 0, 0});
}

std::optional<engine::Vec2> stick_deflection(const engine::Input& input) {
    // SDL's stick y runs down, as GUI y does.
    const engine::Vec2 stick{input.controller_axis("leftx"), input.controller_axis("lefty")};
    const float length = glm::length(stick);
    // Written as a negation so that a NaN length counts as rest too.
    if (!(length >= kStickDeadZone)) return std::nullopt;
    // A stick at (1, 1) is 1.41 long and becomes (0.71, 0.71).
    return length > 1 ? stick / length : stick;  // a square gate's corners reach past 1
}

void JoystickBase::start_joystick() {
    center = screenPos = {static_cast<float>(xCenter), static_cast<float>(yCenter)};
    distance_from_center = {0, 0};
    big_ = engine::sprite_texture(world(), Big_CircleImage);
    small_ = engine::sprite_texture(world(), Small_CircleImage);
}

void JoystickBase::return_knob(float dt) {
    center = {static_cast<float>(xCenter), static_cast<float>(yCenter)};
    // The offset shrinks by a share of itself: 100 pixels at speed 1 and 0.02 s leave 98.
    screenPos = Soft_Return_to_Center ? screenPos - distance_from_center * dt * Speed_of_Return_to_Center : center;
    distance_from_center = screenPos - center;
}

void JoystickBase::place_knob(engine::Vec2 knob) {
    screenPos = knob;
    distance_from_center = screenPos - center;
    distance = glm::length(distance_from_center);
}

engine::Vec2 JoystickBase::steering(float dt) const {
    // An offset of 50 at zoom_factor 1 is 2 degrees per second, so 0.04 in a 0.02 s pass.
    return {distance_from_center.x * dt * zoom_factor / kPixelsPerDegree,
            distance_from_center.y * dt * zoom_factor / kPixelsPerDegree};
}

void JoystickBase::draw(engine::Gui& gui, engine::Vec2 knob) const {
    // Uses xCenter and yCenter, not center, so a base moved during this pass is drawn in its new
    // place at once.
    gui.draw_texture(square_at({static_cast<float>(xCenter), static_cast<float>(yCenter)}, sizeOfBigCircle), big_);
    gui.draw_texture(square_at(knob, sizeOfSmallCircle), small_);
}

}  // namespace controls
