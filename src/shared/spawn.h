#pragma once
// Effects are template copies removed after a lifetime given at the spawn.
#include "engine/world.h"

namespace shared {

// A copy of `tpl` removed `lifetime` seconds later (never when lifetime <= 0); empty when
// the template is not set.
engine::Ref<engine::SceneObject> spawn(engine::World& world, const engine::Ref<engine::SceneObject>& tpl,
                                       engine::Vec3 position, engine::Quat rotation, float lifetime = 0);

}  // namespace shared
