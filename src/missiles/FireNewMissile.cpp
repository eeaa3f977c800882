/*
 * Copies the particle template when "Fire1" goes down, at the template's own position but with
 * this object's rotation, and activates the copy in case the template is kept inactive.
 */
#include "missiles/FireNewMissile.h"

#include "engine/input/input.h"
#include "engine/world.h"

namespace missiles {

void FireNewMissile::on_frame() {
    const engine::Input* in = world().service<engine::Input>();
    engine::SceneObject* p = particle.get();
    if (!in || !p || !in->get_button_down("Fire1")) return;
    temp_particle = world().instantiate(particle, p->transform().position(), transform().rotation());
    if (engine::SceneObject* t = temp_particle.get()) t->set_active(true);
}

}  // namespace missiles
