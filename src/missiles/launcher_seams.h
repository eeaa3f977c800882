#pragma once
// Where the launchers reach pieces written in other folders: the homing components of the
// missiles, the friendly rocket soldier, the zoom and the Scud launcher. Homing components
// are switched on by registered type name; their `target` is set through their class once
// its header is in the tree (until then the copy flies on the lock it takes itself).
#include <string_view>

#include "engine/world.h"

namespace missiles {

// Switches on the component of that registered type on the object; false without one.
bool enable_named(engine::SceneObject& o, std::string_view type);
// The component of that registered type on the object, or null.
engine::Component* component_named(engine::SceneObject& o, std::string_view type);
// The first component of that registered type on the object or below it (inactive too).
engine::Component* component_named_below(engine::SceneObject& o, std::string_view type);

// `target` of the missile's homing component of that type.
void set_homing_target(engine::SceneObject& missile, std::string_view type, const engine::Ref<engine::SceneObject>& target);
// Activates `smokeOfMissile` of the object's smoke holder.
void light_smoke(engine::SceneObject& missile);

// "Freind" arms itself with the template just chosen (its `missileBullet`).
void arm_friend(engine::World& world, const engine::Ref<engine::SceneObject>& tpl);
// The four-step zoom on "ZoomHandler": zoom_level = level, then zoom_function().
void zoom_to(engine::World& world, int level);

// Next number of a copy's name; saturates instead of overflowing.
int next_number(int& counter);

}  // namespace missiles
