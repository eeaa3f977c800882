/*
 * Picks the nearest tagged object at the start, then each frame faces it and moves along the nose
 * until a contact ends the flight. A successful search sets `find`, which permits a new search
 * once the target is gone. While `find` is false and there is no target, the missile neither
 * searches again nor moves.
 */
#include "missiles/GuidedMissile.h"

#include "engine/math.h"
#include "engine/world.h"

namespace missiles {

void GuidedMissile::search() {
    candidates_.clear();
    world().find_all_with_tag(TargetTag, candidates_);
    const engine::Vec3 at = transform().position();
    engine::SceneObject* best = nullptr;
    float best_d = engine::kInfinity;
    for (engine::SceneObject* o : candidates_) {
        const engine::Vec3 d = o->transform().position() - at;
        // Squared distances rank the candidates as real distances would and save a square root. On
        // a tie the earlier candidate stays.
        const float sq = glm::dot(d, d);
        if (sq < best_d) {
            best_d = sq;
            best = o;
        }
    }
    candidates_.clear();
    if (!best) return;
    find = true;
    target = best->ref();
}

void GuidedMissile::on_start() { search(); }

void GuidedMissile::on_frame() {
    engine::SceneObject* tgt = target.get();
    if (!tgt) {
        if (find) search();
        return;
    }
    engine::Transform& t = transform();
    t.look_at(tgt->transform().position());
    // Uses the heading look_at has just set, so the step goes straight at the target: speed 100
    // over a 0.02 s frame moves it 2 units.
    t.set_position(t.position() + t.forward() * (static_cast<float>(MissileSpeed) * world().time().delta()));
}

void GuidedMissile::on_contact_enter(const engine::Contact& c) {
    if (!c.other || !c.other->compare_tag(TargetTag)) return;
    const engine::Ref<engine::SceneObject> blast =
        world().instantiate(missileExpObject, transform().position(), engine::identity_rotation());
    // The copy may not have been made, so the reference is tested before it is dereferenced.
    if (blast) world().remove(*blast, kBlastLifetime);
    world().remove(object());
    world().remove(*c.other);
}

void GuidedMissile::describe(engine::Describe<GuidedMissile>& d) {
    d.field("TargetTag", &GuidedMissile::TargetTag)
        .field("target", &GuidedMissile::target)
        .field("find", &GuidedMissile::find)
        .field("missileExpObject", &GuidedMissile::missileExpObject)
        .field("MissileSpeed", &GuidedMissile::MissileSpeed);
}

}  // namespace missiles
