/*
 * Small helpers through which launchers reach other objects by name or component. Where the object
 * or component is missing, they do nothing.
 */
#include "missiles/launcher_seams.h"

#include <climits>

#include "controls/zoom.h"
#include "missiles/smoke.h"
#include "shared/pending_links.h"

namespace missiles {

void light_smoke(engine::SceneObject& missile) {
    if (auto* s = missile.get_component<smoke>())
        if (engine::SceneObject* o = s->smokeOfMissile.get()) o->set_active(true);
}

void arm_friend(engine::World& world, const engine::Ref<engine::SceneObject>& tpl) {
    engine::SceneObject* freind = world.find("Freind");
    const engine::PendingLink& weapon = shared::pending::RocketLauncherFreind_missileBullet;
    if (engine::Component* launcher = freind ? engine::pending_component(*freind, weapon) : nullptr)
        engine::pending_set(*launcher, weapon, tpl);
}

void zoom_to(engine::World& world, int level) {
    engine::SceneObject* handler = world.find("ZoomHandler");
    if (auto* z = handler ? handler->get_component<controls::zoom>() : nullptr) {
        // zoom_function takes no argument, so the level has to be in the field before the call.
        z->zoom_level = level;
        z->zoom_function();
    }
}

int next_number(int& counter) {
    // Tested before adding, because signed overflow is undefined. A counter at 0 yields 1; at
    // INT_MAX the same number repeats.
    if (counter < INT_MAX) ++counter;
    return counter;
}

}  // namespace missiles
