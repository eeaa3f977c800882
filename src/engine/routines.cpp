// The scheduler of timed routines: coroutines owned by components.
#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

RoutineHandle Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineHandle h) { world().stop_routine(h); }
void Component::stop_all_routines() { world().stop_routines_of(*this); }

RoutineHandle World::start_routine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.removed_ || !owner.object_->active_in_hierarchy_) {
        // Like a routine started on an inactive object: it never runs.
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = next_routine_id_++;
    entry->handle = h;
    entry->owner = &owner;
    entry->object = owner.object_;
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    RoutineHandle result{e->id};
    // Runs at once up to its first wait, as a started routine does.
    RoutineEntry* previous = running_routine_;
    running_routine_ = e;
    h.resume();
    running_routine_ = previous;
    // The vector may have grown while it ran: find the entry again by id.
    for (auto& r : routines_)
        if (r->id == result.id) {
            e = r.get();
            break;
        }
    if (!e->handle) return result;
    auto& p = e->handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            report_hook_error(&owner, "routine", ex.what());
        } catch (...) {
            report_hook_error(&owner, "routine", "unknown error");
        }
    }
    if (e->handle.done()) {
        e->handle.destroy();
        e->handle = {};
        return result;
    }
    e->suspended_frame = time_.frames_ + (in_frame_ ? 1 : 0);
    e->suspended_step = physics_steps_;
    if (p.wait == WaitKind::Seconds) p.wait_until = time_.time_ + p.wait_for;
    if (p.wait == WaitKind::RealSeconds) p.wait_until = time_.real_time_ + p.wait_for;
    if (p.child) {
        Routine child(std::exchange(p.child, {}));
        start_routine(owner, std::move(child));
    }
    return result;
}

void World::stop_routine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r->id == h.id && r->handle && r.get() != running_routine_) {
            r->handle.destroy();
            r->handle = {};
        } else if (r->id == h.id) {
            r->owner = nullptr;  // the running routine ends once it suspends
        }
}

void World::stop_routines_of(const Component& c) {
    for (auto& r : routines_) {
        if (r->owner != &c) continue;
        if (r.get() == running_routine_) {
            r->owner = nullptr;
            continue;
        }
        if (r->handle) r->handle.destroy();
        r->handle = {};
        r->owner = nullptr;
    }
}

void World::stop_routines_of_object(const SceneObject& o) {
    for (Component* c : o.components_) stop_routines_of(*c);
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
        Component* owner = e->owner;
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        p.awaited.reset();
        running_routine_ = e;
        e->handle.resume();
        running_routine_ = nullptr;
        e = routines_[i].get();
        auto& q = e->handle.promise();
        if (q.error) {
            try {
                std::rethrow_exception(q.error);
            } catch (const std::exception& ex) {
                report_hook_error(owner, "routine", ex.what());
            } catch (...) {
                report_hook_error(owner, "routine", "unknown error");
            }
        }
        if (e->handle.done() || !e->owner) {
            e->handle.destroy();
            e->handle = {};
            continue;
        }
        e->suspended_frame = time_.frames_ + (in_frame_ ? 1 : 0);
        e->suspended_step = physics_steps_;
        if (q.wait == WaitKind::Seconds) q.wait_until = time_.time_ + q.wait_for;
        if (q.wait == WaitKind::RealSeconds) q.wait_until = time_.real_time_ + q.wait_for;
        if (q.child) {
            Routine child(std::exchange(q.child, {}));
            start_routine(*owner, std::move(child));
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle; });
}

}  // namespace engine
