/*
 * Drives a camera's clear colour, and one light's angles, from per-frame updates. Both skies
 * switch their camera to solid-colour clearing once, when they look it up, and then rewrite its
 * background each frame. One uses a fixed blend, the other picks a blend from the camera's view
 * direction. Without a camera or light the updates do nothing.
 */
#include "environment/sky.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace environment {
namespace {

// Linear per channel, alpha included; t is not clamped here, so callers keep it within 0 to 1.
engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void SimpleSky::on_start() {
    engine::SceneObject* main = world().find_with_tag("MainCamera");
    cam = main ? main->get_component<engine::Camera>() : nullptr;
    if (cam) cam->clear_flags = engine::CameraClearFlags::SolidColor;
}

void SimpleSky::on_frame() {
    if (cam) cam->background_color = mix(bottomColor, topColor, 0.5f);
}

void SimpleSky::describe(engine::Describe<SimpleSky>& d) {
    d.field("topColor", &SimpleSky::topColor).field("bottomColor", &SimpleSky::bottomColor).field("cam", &SimpleSky::cam);
}

void DynamicSky::on_create() {
    cam = get_component<engine::Camera>();
    if (cam) cam->clear_flags = engine::CameraClearFlags::SolidColor;
}

// Maps forward_y from -1..1 to v in 0..1 and compares it with h, the sine of horizonAngle. At 15
// degrees h is about 0.26, so a level view (v = 0.5) lies about a third of the way from midColor
// to topColor.
engine::Color DynamicSky::colour_for(float forward_y) const {
    const float v = 0.5f * forward_y + 0.5f;
    const float h = std::sin(horizonAngle * engine::kDeg2Rad);
    // At 90 degrees (h = 1) the upper mix would divide by 0: the lower one covers all views.
    if (h > v || h >= 1.0f) return mix(horizonColor, midColor, h > 0 ? std::clamp(v / h, 0.0f, 1.0f) : 1.0f);
    return mix(midColor, topColor, std::clamp((v - h) / (1.0f - h), 0.0f, 1.0f));
}

void DynamicSky::on_frame() {
    if (cam) cam->background_color = colour_for(cam->transform().forward().y);
}

void DynamicSky::describe(engine::Describe<DynamicSky>& d) {
    d.field("horizonColor", &DynamicSky::horizonColor)
        .field("midColor", &DynamicSky::midColor)
        .field("topColor", &DynamicSky::topColor)
        .field("horizonAngle", &DynamicSky::horizonAngle)
        .field("cam", &DynamicSky::cam);
}

// Only the pitch is fixed; yaw and roll are copied from this object.
void LightControllerOv::on_frame() {
    if (!li) return;
    const engine::Vec3 own = transform().euler_angles();
    q = {41.0f, own.y, own.z};
    li->transform().set_euler_angles(q);
}

}  // namespace environment
