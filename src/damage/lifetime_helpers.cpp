/*
 * Reacts to contacts and a launch animation by detaching objects, removing them, leaving craters
 * or handing a missile over to its homing.
 */
#include "damage/lifetime_helpers.h"

#include <vector>

#include "damage/engine_seams.h"
#include "engine/animation/animator.h"
#include "engine/world.h"
#include "missiles/newHomin.h"

namespace damage {

void Collision1::contact() {
    // The loop walks its own copy of the child list, so detaching a child cannot disturb the
    // iteration.
    std::vector<engine::SceneObject*> children = transform().children();
    for (engine::SceneObject* c : children) c->transform().set_parent(nullptr);
    world().remove(object());
}

void DestroyTerrain::contact(engine::SceneObject& other) {
    if (other.compare_tag("Bullet") || other.compare_tag("Missile")) make_crater(object(), other.transform().position());
}

void AnimationDestroyer::destroyAnimation() {
    if (auto* animator = get_component<engine::Animator>()) animator->set_enabled(false);
    if (auto* homing = get_component<missiles::newHomin>()) homing->set_enabled(true);
    add_free_body(object());
    transform().set_parent(nullptr);
}

}  // namespace damage
