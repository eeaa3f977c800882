/*
 * Polls the linked EnemyHealth each frame; without it nothing is started.
 */
#include "damage/AnimationStart.h"

#include "engine/animation/animator.h"

namespace damage {

void AnimationStart::on_create() {
    if (!eh) eh = engine::Ref<EnemyHealth>(get_component<EnemyHealth>());
}

void AnimationStart::on_frame() {
    const EnemyHealth* health = eh.get();
    if (!health || health->health > 0) return;
    // The enabled test keeps later frames from switching the animator on again.
    if (auto* animator = get_component<engine::Animator>(); animator && !animator->enabled()) animator->set_enabled(true);
}

}  // namespace damage
