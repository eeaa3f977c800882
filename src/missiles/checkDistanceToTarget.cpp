/*
 * Follows the target held by the homing component, measures the distance to it each frame, and
 * enables the animation and EnableNewHoming once it is close enough. The distance goes on being
 * updated after that release.
 */
#include "missiles/checkDistanceToTarget.h"

#include "engine/animation/animation.h"
#include "engine/math.h"
#include "engine/world.h"
#include "missiles/EnableNewHoming.h"
#include "missiles/newHomingKheibarShekan.h"

namespace missiles {

void checkDistanceToTarget::on_start() {
    homing_ = engine::Ref<newHomingKheibarShekan>(get_component<newHomingKheibarShekan>());
}

void checkDistanceToTarget::on_frame() {
    const newHomingKheibarShekan* h = homing_.get();
    // Read afresh each frame, so a change of target is followed. Without a homing component the
    // target becomes empty and dis keeps its last value.
    target = h ? h->target : engine::Ref<engine::SceneObject>();
    engine::SceneObject* tgt = target.get();
    if (!tgt) return;
    dis = engine::distance(transform().position(), tgt->transform().position());
    if (dis > Distance || done) return;
    done = true;
    if (auto* a = get_component<engine::Animation>()) a->set_enabled(true);
    if (auto* e = get_component<EnableNewHoming>()) e->set_enabled(true);
}

void checkDistanceToTarget::describe(engine::Describe<checkDistanceToTarget>& d) {
    d.field("Distance", &checkDistanceToTarget::Distance)
        .field("dis", &checkDistanceToTarget::dis)
        .field("done", &checkDistanceToTarget::done)
        .field("target", &checkDistanceToTarget::target);
}

}  // namespace missiles
