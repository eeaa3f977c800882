/*
 * Places a copy of a template in the world and, given a positive lifetime, schedules its removal.
 */
#include "shared/spawn.h"

namespace shared {

engine::Ref<engine::SceneObject> spawn(engine::World& world, const engine::Ref<engine::SceneObject>& tpl,
                                       engine::Vec3 position, engine::Quat rotation, float lifetime) {
    engine::Ref<engine::SceneObject> copy = world.instantiate(tpl, position, rotation);
    // The copy can be empty, so it is tested before being dereferenced.
    if (copy && lifetime > 0) world.remove(*copy, lifetime);
    return copy;
}

}  // namespace shared
