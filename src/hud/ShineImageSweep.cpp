/*
 * Moves the image along a straight path centred on its resting place and sets its alpha from how
 * far along it is. Creation records the resting position, finds the mask and normalises the
 * direction; enabling then starts a routine that runs one sweep or repeats them. Each sweep reads
 * the mask's size afresh, so a resized mask takes effect from the next one.
 */
#include "hud/ShineImageSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace hud {

void ShineImageSweep::describe(engine::Describe<ShineImageSweep>& d) {
    d.field("direction", &ShineImageSweep::direction)
        .field("speed", &ShineImageSweep::speed)
        .field("repeatDelay", &ShineImageSweep::repeatDelay)
        .field("maxAlpha", &ShineImageSweep::maxAlpha)
        .field("fadeWidth", &ShineImageSweep::fadeWidth)
        .field("loopForever", &ShineImageSweep::loopForever)
        .field("rt", &ShineImageSweep::rt)
        .field("basePos", &ShineImageSweep::basePos)
        .field("maskRect", &ShineImageSweep::maskRect);
}

void ShineImageSweep::on_create() {
    rt = engine::Ref<engine::RectTransform>(get_component<engine::RectTransform>());
    if (const engine::RectTransform* r = rt.get())
        basePos = {r->anchored_position, transform().local_position().z};
    // A maskRect that is already set is kept, since the walk then ends before its first step.
    for (engine::SceneObject* o = &object(); o && !maskRect; o = o->transform().parent())
        maskRect = engine::Ref<engine::RectTransform>(o->get_component<engine::RectTransform>());
    // A direction too short to point anywhere sweeps down the diagonal.
    const float length = std::hypot(direction.x, direction.y);
    direction = length < 0.01f ? engine::Vec2{1, 1} : direction / length;
}

void ShineImageSweep::on_enable() {
    // Stopping first keeps two routines from moving the same image.
    stop_all_routines();
    start_routine(loopForever ? loop() : sweep());
}

void ShineImageSweep::on_disable() {
    stop_all_routines();
    set_alpha(0);
}

float ShineImageSweep::alpha_at(float p) const {
    // With fadeWidth 60 the factor is 1 - 4 * |p - 0.5|: full at p = 0.5, half at 0.375, and zero
    // up to 0.25 and from 0.75 on. The floor of 1 keeps a zero width from dividing by zero.
    return maxAlpha * std::clamp(1 - 240 * std::abs(p - 0.5f) / std::max(fadeWidth, 1.0f), 0.0f, 1.0f);
}

engine::Routine ShineImageSweep::loop() {
    for (;;) {
        co_await sweep();
        co_await engine::wait_seconds(repeatDelay);
    }
}

engine::Routine ShineImageSweep::sweep() {
    set_alpha(0);
    engine::RectTransform* own = rt.get();
    const engine::RectTransform* mask = maskRect.get();
    if (!own || !mask) co_return;
    const engine::Vec2 size = mask->rect().size();
    // A 200 by 100 mask gives 300 * 0.6 = 180 units, 90 on each side of the base; the floor of 1
    // keeps t / travel defined for an empty mask.
    const float travel = std::max(std::abs(size.x) + std::abs(size.y), 1.0f) * 0.6f;
    const engine::Vec2 base{basePos.x, basePos.y};
    const engine::Vec2 from = base - direction * (travel / 2), to = base + direction * (travel / 2);
    for (float t = 0; t < travel;) {
        t = std::min(t + speed * world().time().delta(), travel);
        const float p = t / travel;
        // Resolved again on each frame, because the transform may have gone while the routine
        // waited.
        if ((own = rt.get())) own->anchored_position = from + (to - from) * p;
        set_alpha(alpha_at(p));
        co_await engine::next_frame();
    }
    set_alpha(0);
}

void ShineImageSweep::set_alpha(float a) {
    if (engine::Graphic* g = get_component<engine::Graphic>()) g->color.a = a;
}

}  // namespace hud
