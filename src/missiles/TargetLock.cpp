/*
 * Picks the tagged object nearest the screen centre and publishes it as the lock. A periodic
 * search resets available and the best distance, then passes each candidate to consider, which
 * records the closest in target. on_frame then copies that into target_to_be_destroyed, shows the
 * locked reticle and passes the target on to ScudAI's holder. A search that finds nobody hides the
 * locked reticle but leaves the previous lock in place.
 */
#include "missiles/TargetLock.h"

#include <cmath>

#include "engine/math.h"
#include "engine/render/scene/render_system.h"
#include "engine/world.h"

namespace missiles {

namespace {

void show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* p = o.get()) p->set_active(on);
}

}  // namespace

// The centre of the screen as it is now: a resize or a switch to full screen moves it.
void TargetLock::measure_centre() {
    int width = 0, height = 0;
    engine::screen_size(world(), width, height);
    center = engine::Vec2(static_cast<float>(width / 2), static_cast<float>(height / 2));
}

void TargetLock::on_create() {
    measure_centre();
    ScudAI = world().find("ScudAI");
    if (engine::SceneObject* s = ScudAI.get()) scudTarget = s->get_component<shared::TargetToBeDestroyed>();
}

void TargetLock::on_frame() {
    const int before = ps;
    ps = (ps + 1) & 0xff;
    // Without a camera that draws, nothing can be aimed at: the lock keeps its state.
    const engine::Camera* view = cam.get();
    if (!view || !view->is_active_and_enabled()) return;
    // The counter also advances while the camera is off and can be well past 10 when drawing
    // resumes, so an equality test would miss the search.
    if (before >= kSearchEvery) {
        ps = 0;
        search(*view);
    }
    engine::SceneObject* t = target.get();
    if (!available || !t) return;
    target_to_be_destroyed = target;
    // Clearing the flag makes each search result publish once; the frames until the next search
    // stop at the test above.
    available = false;
    show(scopeImage2, true);
    if (ScudAI)
        if (shared::TargetToBeDestroyed* holder = scudTarget.get()) holder->target = target;
}

void TargetLock::search(const engine::Camera& view) {
    measure_centre();
    gos.clear();
    world().find_all_with_tag("Enemy", gos);
    world().find_all_with_tag("MissileJetTag", gos);
    available = false;
    min_dis = engine::kInfinity;
    show(scopeImage1, true);
    show(scopeImage2, false);
    for (engine::SceneObject* candidate : gos) consider(view, *candidate);
    // These are raw pointers, and the objects may be gone by the next search, so none are kept.
    gos.clear();
}

void TargetLock::consider(const engine::Camera& view, engine::SceneObject& candidate) {
    const engine::Vec3 p = view.world_to_screen_point(candidate.transform().position());
    if (!(p.z > 0)) return;  // behind the camera its projection is mirrored, not aimed at
    const float d = std::hypot(p.x - center.x, p.y - center.y);
    // Both limits are strict: a candidate at exactly 50 pixels is ignored, and of two at equal
    // distance the first one met stays. Candidates at 40, 30 and 45 leave the one at 30.
    if (d < min_dis && d < kLockRadius) {
        min_dis = d;
        target = candidate.ref();
        available = true;
    }
}

void TargetLock::describe(engine::Describe<TargetLock>& d) {
    d.field("cam", &TargetLock::cam)
        .field("scopeImage1", &TargetLock::scopeImage1)
        .field("scopeImage2", &TargetLock::scopeImage2)
        .field("target_to_be_destroyed", &TargetLock::target_to_be_destroyed)
        .field("target", &TargetLock::target)
        .field("available", &TargetLock::available)
        .field("min_dis", &TargetLock::min_dis)
        .field("center", &TargetLock::center)
        .field("ps", &TargetLock::ps)
        .field("ScudAI", &TargetLock::ScudAI)
        .field("scudTarget", &TargetLock::scudTarget);
}

}  // namespace missiles
