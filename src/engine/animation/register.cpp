/*
 * Makes the two animation components known to the registry under the names "Animation" and
 * "Animator".
 */
#include "engine/animation/register.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"

namespace engine {

void register_engine_animation() {
    registry().add<Animation>("Animation");
    registry().add<Animator>("Animator");
}

}  // namespace engine
