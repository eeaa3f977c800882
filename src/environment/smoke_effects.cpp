/*
 * Winds smoke down in two ways: one component trails a former parent and reacts when that
 * reference empties, the other waits for its emitter to stop and then lowers the material's alpha.
 */
#include "environment/smoke_effects.h"

#include <algorithm>

namespace environment {

void SmokeAlive::on_start() {
    Parent = transform().parent();
    had_parent_ = Parent.get() != nullptr;
    // Parent must be stored before this line, which clears the link it is read from.
    transform().set_parent(nullptr);
}

void SmokeAlive::on_frame() {
    if (Parent) {
        transform().set_position(Parent->transform().position());
        return;
    }
    if (!had_parent_) return;
    had_parent_ = false;
    if (auto* particles = get_component<engine::ParticleSystem>()) particles->stop();
    world().remove(object(), LiveTime);
}

void SmokeDown::on_start() {
    ps = get_component<engine::ParticleSystem>();
    if (ps) startColor = ps->material().color;
}

void SmokeDown::on_frame() {
    if (!ps || ps->is_emitting()) return;
    timer += world().time().delta();
    // A life of 0 or less finishes at once rather than dividing by it.
    const float faded = smokeLifeTime > 0 ? std::clamp(timer / smokeLifeTime, 0.0f, 1.0f) : 1.0f;
    engine::Color c = startColor;
    // The fade starts from full alpha, whatever startColor's own alpha was.
    c.a = 1.0f - faded;
    ps->material().color = c;
    if (timer >= smokeLifeTime) world().remove(object());
}

}  // namespace environment
