/*
 * Moves along the nose first and turns afterwards, so a new heading takes effect in the next
 * frame's move. Each turn covers dt * damping of the remaining angle: 0.02 s at 0.1 closes 0.002
 * of it. Without a target it flies straight on.
 */
#include "missiles/HomingMissileC.h"

#include "engine/math.h"
#include "engine/world.h"

namespace missiles {

void HomingMissileC::on_frame() {
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    t.set_position(t.position() + t.forward() * (drivespeed * dt));
    if (engine::SceneObject* tgt = target.get())
        t.set_rotation(engine::slerp(t.rotation(), engine::look(tgt->transform().position() - t.position()), dt * damping));
}

void HomingMissileC::describe(engine::Describe<HomingMissileC>& d) {
    d.field("target", &HomingMissileC::target)
        .field("damping", &HomingMissileC::damping)
        .field("drivespeed", &HomingMissileC::drivespeed);
}

}  // namespace missiles
