#pragma once
// What the launchers hand to pieces of other folders: the missile's smoke, the friendly
// rocket soldier's weapon (a pending link until the soldier exists) and the zoom.
#include "engine/world.h"

namespace missiles {

// Activates `smokeOfMissile` of the object's smoke holder.
void light_smoke(engine::SceneObject& missile);

// "Freind" arms itself with the template just chosen (its launcher's `missileBullet`).
void arm_friend(engine::World& world, const engine::Ref<engine::SceneObject>& tpl);
// The four-step zoom on "ZoomHandler": zoom_level = level, then zoom_function().
void zoom_to(engine::World& world, int level);

// Next number of a copy's name; saturates instead of overflowing.
int next_number(int& counter);

}  // namespace missiles
