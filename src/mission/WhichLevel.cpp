/*
 * Two independent routines start together, and each waits its own time before switching one
 * component of the same object. Neither waits for the other, so WaitSeconds decides which change
 * comes first.
 */
#include "mission/WhichLevel.h"

#include "engine/animation/animator.h"
#include "mission/stage.h"

namespace mission {

void WhichLevel::on_start() {
    start_routine(hide_image());
    start_routine(start_animator());
}

engine::Routine WhichLevel::hide_image() {
    co_await engine::wait_seconds(static_cast<float>(WaitSeconds));
    set_image_enabled(&object(), false);
}

engine::Routine WhichLevel::start_animator() {
    co_await engine::wait_seconds(2);
    if (auto* animator = get_component<engine::Animator>()) animator->set_enabled(true);
}

}  // namespace mission
