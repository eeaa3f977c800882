/*
 * Replaces the object with its explosion, which lasts 3 s, when it touches something named
 * "Terrain"; other contacts are ignored.
 */
#include "damage/FallDownExplode.h"

#include "damage/effects.h"
#include "engine/world.h"

namespace damage {

void FallDownExplode::touched(engine::SceneObject& other) {
    if (other.name() != "Terrain") return;
    exp = spawn(world(), explosion, transform().position(), transform().rotation(), 3.0f);
    world().remove(object());
}

}  // namespace damage
