/*
 * Steers a missile at a ship and marks that ship through its IsSelect flag, which other searching
 * missiles respect. on_start takes the lock's ship or claims the target it was given; each physics
 * step then homes, or cruises and searches. on_removed must hand the flag back, since search
 * passes over a flagged ship. ti serves both as the build-up clock and as the search timer.
 */
#include "missiles/newHominBig.h"

#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/world.h"
#include "missiles/HasSelected.h"

namespace missiles {

void newHominBig::on_start() {
    if (!ScudSound.empty())
        if (const auto& clip = ScudSound.resolve(world())) engine::audio(world()).play_clip_at_point(clip, position(), 0.4f);
    if (!target) {
        engine::SceneObject* lock = current_lock();
        if (lock && starts_with(lock->name(), "Ship")) target = lock->ref();
    } else if (starts_with(target->name(), "Ship")) {
        claim(*target);
    }
}

void newHominBig::claim(engine::SceneObject& ship) {
    if (auto* h = ship.get_component<HasSelected>()) {
        h->IsSelect = true;
        claimed_ = ship.ref();
    }
}

// Draws with repeats, so one search can miss a free ship that the next one finds. A ship without
// HasSelected counts as free.
void newHominBig::search() {
    enemies_.clear();
    world().find_all_with_tag("Enemy", enemies_);
    const int n = static_cast<int>(enemies_.size());
    for (int pick = 0; pick < kPicks && n > 0; ++pick) {
        engine::SceneObject* o = enemies_[static_cast<size_t>(world().random().range(0, n))];
        if (!starts_with(o->name(), "Ship")) continue;
        const HasSelected* h = o->get_component<HasSelected>();
        if (h && h->IsSelect) continue;
        target = o->ref();
        if (!starts_with(o->name(), "ShipBig")) claim(*o);
        enemies_.clear();
        return;
    }
    enemies_.clear();
    // Only a failed search restarts the clock, which spaces the tries a second apart. If the first
    // try succeeds, ti stays just over 1 and the build-up begins near a third.
    ti = 0;
}

void newHominBig::on_physics_step() {
    if (ended_) return;
    ti += dt();
    if (engine::SceneObject* tgt = target.get()) {
        startwithTarget = true;
        lead(*tgt, kLeadFactor, true);
        aim_at(tgt->transform().position() + inAccuracy + sp + engine::Vec3(0, 0.5f, 0));
        // After 1.5 s of flight the factor is 1.5 / 3 = 0.5.
        cruise(ti / kBuildUp);
    } else {
        cruise(kSearchSpeedFactor);
        if (ti > kSearchEvery) search();
    }
    grow_turn_rate();
    const float y = position().y;
    if (y < kLowest || y > kHighest) {
        // Set before the removal, so a further step cannot spawn a second blast and release no
        // longer counts this missile as flying.
        ended_ = true;
        const engine::Ref<engine::SceneObject> blast =
            world().instantiate(explosion, position(), engine::identity_rotation());
        if (blast) world().remove(*blast, kBlastLifetime);
        world().remove(object());
    }
}

// The ship is free for another missile once no live missile flies at it, however this
// one went.
void newHominBig::on_removed(engine::RemoveReason) {
    engine::SceneObject* claimed = claimed_.get();
    release(claimed);
    // The target can differ from the claimed ship, for instance when it came from the lock, which
    // sets no claim.
    if (target.get() != claimed) release(target.get());
    claimed_.reset();
}

void newHominBig::release(engine::SceneObject* ship) {
    auto* h = ship ? ship->get_component<HasSelected>() : nullptr;
    if (!h || !h->IsSelect) return;
    static std::vector<newHominBig*> missiles;
    // The static list is emptied before and after use, so it holds no pointer to a missile that is
    // removed later.
    missiles.clear();
    world().find_components(missiles);
    bool still_wanted = false;
    for (const newHominBig* m : missiles)
        if (m != this && !m->ended_ && m->target.get() == ship) still_wanted = true;
    missiles.clear();
    if (!still_wanted) h->IsSelect = false;
}

void newHominBig::describe(engine::Describe<newHominBig>& d) {
    describe_family(d);
    d.field("ScudSound", &newHominBig::ScudSound).field("explosion", &newHominBig::explosion).field("ti", &newHominBig::ti);
}

}  // namespace missiles
