/*
 * On contact with an object tagged "AjorTag" removes that object, then its own; other contacts are
 * ignored.
 */
#include "minigame/DestroyCube.h"

#include "engine/physics2d/contact_2d.h"
#include "engine/world.h"

namespace minigame {

void DestroyCube::on_contact_enter_2d(const engine::Contact2D& contact) {
    if (!contact.other || !contact.other->compare_tag("AjorTag")) return;
    world().remove(*contact.other);
    world().remove(object());
}

}  // namespace minigame
