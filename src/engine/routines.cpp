// The scheduler of timed routines: coroutines owned by components.
#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

RoutineHandle Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineHandle h) { world().stop_routine(h); }
void Component::stop_all_routines() { world().stop_routines_of(*this); }

void World::end_routine(RoutineEntry& e) {
    if (!e.handle) return;
    if (auto child = std::exchange(e.handle.promise().child, {})) child.destroy();  // never started
    e.handle.destroy();
    e.handle = {};
    e.owner = nullptr;
}

void World::report_routine_error(RoutineEntry& e, Component* owner) {
    auto& p = e.handle.promise();
    if (!p.error) return;
    try {
        std::rethrow_exception(std::exchange(p.error, {}));
    } catch (const std::exception& ex) {
        report_hook_error(owner, "routine", ex.what());
    } catch (...) {
        report_hook_error(owner, "routine", "unknown error");
    }
}

World::RoutineEntry* World::run_routine(size_t index, Component& owner) {
    // Routines may start routines, and any of them may stop the others (deactivating the
    // object, stop_all_routines): one that is running is only marked, and ends here once
    // it yields. Entries live in unique_ptrs, so the pointer stays good while the list grows.
    RoutineEntry* e = routines_[index].get();
    e->running = true;
    e->handle.resume();
    e->running = false;
    report_routine_error(*e, &owner);
    if (e->handle.done() || !e->owner) {
        end_routine(*e);
        return nullptr;
    }
    auto& p = e->handle.promise();
    e->suspended_frame = time_.frames_ + (in_frame_ ? 1 : 0);
    e->suspended_step = physics_steps_;
    if (p.wait == WaitKind::Seconds) p.wait_until = time_.time_ + p.wait_for;
    if (p.wait == WaitKind::RealSeconds) p.wait_until = time_.real_time_ + p.wait_for;
    if (p.child) start_routine(owner, Routine(std::exchange(p.child, {})));
    return e;
}

RoutineHandle World::start_routine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.removed_ || !owner.object_->active_in_hierarchy_) {
        // Like a routine started on an inactive object: it never runs.
        h.destroy();
        return {};
    }
    std::unique_ptr<RoutineEntry> entry;
    if (spare_routines_.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(spare_routines_.back());
        spare_routines_.pop_back();
        *entry = RoutineEntry{};
    }
    entry->id = next_routine_id_++;
    entry->handle = h;
    entry->owner = &owner;
    entry->object = owner.object_;
    const RoutineHandle result{entry->id};
    routines_.push_back(std::move(entry));
    run_routine(routines_.size() - 1, owner);  // at once up to its first wait
    return result;
}

void World::stop_entry(RoutineEntry& e) {
    if (e.running) e.owner = nullptr;  // ends once it yields
    else end_routine(e);
}

void World::stop_routine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r->id == h.id) stop_entry(*r);
}

void World::stop_routines_of(const Component& c) {
    for (auto& r : routines_)
        if (r->owner == &c) stop_entry(*r);
}

// One pass for all its components: a live entry's object is its owner's.
void World::stop_routines_of_object(const SceneObject& o) {
    for (auto& r : routines_)
        if (r->owner && r->object == &o) stop_entry(*r);
}

void World::resume_routines(bool physics_step) {
    if (physics_step) ++physics_steps_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!e->handle || !e->owner) continue;
        auto& p = e->handle.promise();
        // Frame waits suspended during this very frame hold at least until the next one.
        const bool earlier_frame = time_.frames_ >= e->suspended_frame;
        bool due = false;
        switch (p.wait) {
            case WaitKind::NextPhysicsStep: due = physics_step && e->suspended_step < physics_steps_; break;
            case WaitKind::NextFrame:
            case WaitKind::None: due = !physics_step && earlier_frame; break;
            case WaitKind::Seconds: due = !physics_step && earlier_frame && time_.time_ + 1e-9 >= p.wait_until; break;
            case WaitKind::RealSeconds:
                due = !physics_step && earlier_frame && time_.real_time_ + 1e-9 >= p.wait_until;
                break;
            case WaitKind::Until: due = !physics_step && earlier_frame && (!p.predicate || p.predicate()); break;
            case WaitKind::Routine: due = !physics_step && (!p.awaited || p.awaited->done); break;
        }
        if (!due) continue;
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        p.awaited.reset();
        run_routine(i, *e->owner);
    }
    // Ended entries go to the spares, the others keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->handle) std::swap(routines_[kept++], routines_[i]);
    for (size_t i = kept; i < routines_.size(); ++i) spare_routines_.push_back(std::move(routines_[i]));
    routines_.resize(kept);
}

}  // namespace engine
