/*
 * Runs a frame's animation phase: after_update gathers the world's Animation components, then its
 * Animators, and advances those that are started and active by the scaled delta. install_animation
 * puts the clip library and the system into the world as services.
 */
#include "engine/animation/system.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/animation/library.h"

namespace engine {
namespace {

template <class T>
void advance_all(World& world, std::vector<T*>& scratch, float dt) {
    scratch.clear();
    world.find_components(scratch);
    // Events may switch objects off as the phase goes; the list only holds this frame.
    for (T* c : scratch)
        if (c->started() && c->is_active_and_enabled()) world.call_hook(c, "animation", [&] { c->advance(dt); });
}

}  // namespace

void AnimationSystem::after_update(World& world) {
    const float dt = world.time().delta();
    advance_all(world, animations_, dt);
    advance_all(world, animators_, dt);
}

void install_animation(World& world) {
    // The system's own service entry marks the whole setup as done, so a repeat call cannot
    // replace the library.
    if (world.service<AnimationSystem>()) return;
    world.set_service(std::make_unique<AnimationLibrary>(world.assets()));
    world.add_system(&world.set_service(std::make_unique<AnimationSystem>()));
}

}  // namespace engine
