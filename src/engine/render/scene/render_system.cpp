/*
 * Moves particle systems and trails forward once a frame and answers how large the screen is.
 * after_update refills two reused lists from the world, particles first and trails second, and
 * steps the running entries with the world's time. The recorded size is what the free function
 * screen_size looks at before its other sources.
 */
#include "engine/render/scene/render_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/particle_system.h"

namespace engine {

void RenderSystem::after_update(World& world) {
    const float dt = world.time().delta();  // scaled: a time scale of 0 freezes them
    particles_.clear();
    world.find_components(particles_, true);
    for (ParticleSystem* p : particles_) {
        // A disabled component on an active object matches neither branch, so it is neither
        // stepped nor warmed up.
        if (p->is_active_and_enabled()) p->simulate(dt);
        else if (!p->object().active_in_hierarchy()) p->warm_up();  // ready before it is switched on
    }

    const double now = world.time().time();
    trails_.clear();
    world.find_components(trails_, true);
    for (TrailRenderer* t : trails_) {
        if (t->is_active_and_enabled()) t->advance(now);
        else if (!t->object().active_in_hierarchy()) t->warm_up();
    }
}

void RenderSystem::set_screen_size(int width, int height) {
    // At least 1 pixel each way, so a 0 x 0 size still gives a finite width to height ratio.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    has_size_ = true;
}

void screen_size(const World& world, int& width, int& height) {
    if (const RenderSystem* r = world.service<RenderSystem>(); r && r->has_screen_size()) {
        width = r->width();
        height = r->height();
        return;
    }
    if (const Input* input = world.service<Input>()) {
        width = std::max(input->screen_width(), 1);
        height = std::max(input->screen_height(), 1);
        return;
    }
    width = 1280;
    height = 720;
}

}  // namespace engine
