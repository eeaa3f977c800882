#include "missiles/LookatTargetAndMissile.h"

#include "engine/world.h"
#include "missiles/newHomin.h"

namespace missiles {

// At start rather than creation: the launcher gives the missile its target after the copy.
void LookatTargetAndMissile::on_start() {
    engine::SceneObject* parent = transform().parent();
    if (const newHomin* h = parent ? parent->get_component_in_parent<newHomin>() : nullptr) target = h->target;
}

void LookatTargetAndMissile::on_frame() {
    engine::SceneObject* tgt = target.get();
    if (!tgt) return;
    engine::Transform& t = transform();
    const engine::Vec3 at = tgt->transform().position();
    t.look_at(at);
    t.set_position(t.position() + (t.position() - at) * (world().time().delta() * kBackAway));
}

void LookatTargetAndMissile::describe(engine::Describe<LookatTargetAndMissile>& d) {
    d.field("target", &LookatTargetAndMissile::target);
}

}  // namespace missiles
