/*
 * Holds a world's objects and components in slot tables, reached through handles that stop
 * resolving once their slot is released, and drives them through each frame. Activation runs
 * on_create and on_enable at once, while on_start waits in a queue that is emptied before the
 * physics and frame hooks. Removal requests are queued as well and carried out near the end of the
 * frame, after the GUI. Since hooks may create, switch, move or remove objects while a list is
 * being walked, loops here go by index, work on copies or hold Refs. Name, tag, type and root
 * lists cover live objects but not templates.
 */
#include "engine/world.h"

#include <algorithm>
#include <atomic>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"

namespace engine {

namespace {
// Every world ever made, by number; an ended world's entry is null. Slot 0 is "none".
std::vector<World*>& world_table() {
    static std::vector<World*> table{nullptr};
    return table;
}
// Gives null for a number that was never handed out as well as for an ended world, so a handle
// kept longer than its world resolves to nothing.
World* world_by_id(uint32_t id) {
    auto& t = world_table();
    return id < t.size() ? t[id] : nullptr;
}
}  // namespace

SceneObject* resolve_object(uint32_t world, Handle h) {
    World* w = world_by_id(world);
    return w ? w->object_at(h) : nullptr;
}
Component* resolve_component(uint32_t world, Handle h) {
    World* w = world_by_id(world);
    return w ? w->component_at(h) : nullptr;
}
Handle handle_of(const SceneObject& o) { return o.handle(); }
Handle handle_of(const Component& c) { return c.handle(); }
uint32_t world_of(const SceneObject& o) { return o.world().id(); }
// An unattached component reports 0, the table's "none" entry, so looking its world up gives null.
uint32_t world_of(const Component& c) { return c.attached() ? c.world().id() : 0; }
void throw_missing(const char* what) { throw MissingReference(std::string("missing reference: ") + what); }

void report_hook_error(const Component* c, const char* hook, const char* what) {
    std::string type = c && c->attached() ? c->type().name : "?";
    // The object's name is left out of the key, so the same error from a hundred objects of one
    // type counts as one.
    std::string key = type + "|" + hook + "|" + what;
    std::string object = c && c->attached() ? c->name() : "?";
    log_once(key, LogLevel::Error, type + "." + hook + " on \"" + object + "\": " + what);
}

World::World(WorldOptions options)
    : dev_keys_(options.dev_keys),
      assets_(std::move(options.assets)),
      store_(options.store ? std::move(options.store) : Store::in_memory()),
      random_(std::make_unique<Random>(options.seed)) {
    // The number is the table's size before the push. Entries are nulled but not erased when a
    // world ends, so a number is not given to a second world.
    id_ = static_cast<uint32_t>(world_table().size());
    world_table().push_back(this);
    object_slots_.emplace_back();     // slot 0 is never used, so an empty Handle never resolves
    component_slots_.emplace_back();
    if (!assets_.empty()) load_build_list();
}

// The counter is shared by all worlds and atomic, so each call gets a different number even from
// several threads.
int detail::new_service_slot() {
    static std::atomic<int> next{0};
    return next++;
}

// The order matters: objects go first, then templates, which are not among the roots, then pools
// and routines, and the store is committed after all their hooks. The world leaves the table last,
// so references still resolve while those hooks run.
World::~World() {
    quitting_ = true;
    // Removal hooks may leave objects behind as roots (one detaching a child): they go too.
    while (!roots_.empty())
        for (auto& root : std::vector<Ref<SceneObject>>(roots_.begin(), roots_.end()))
            if (SceneObject* o = root.get()) destroy_now(*o, RemoveReason::Quit);
    for (auto& [path, tpl] : templates_)
        if (auto* t = tpl.get()) destroy_now(*t, RemoveReason::Quit);
    drop_all_pools();  // while the systems the pooled components knew are still here
    for (auto& r : routines_) end_routine(*r);
    routines_.clear();
    store_->commit_frame();
    world_table()[id_] = nullptr;
}

// The generation tells a slot's present owner from earlier ones. A handle with index 5 and
// generation 1 gives null once that object is released, because the slot is then at generation 2,
// even if a new object has moved in.
SceneObject* World::object_at(Handle h) const {
    if (h.index == 0 || h.index >= object_slots_.size()) return nullptr;
    const ObjectSlot& s = object_slots_[h.index];
    return s.generation == h.generation ? s.object.get() : nullptr;
}

Component* World::component_at(Handle h) const {
    if (h.index == 0 || h.index >= component_slots_.size()) return nullptr;
    const ComponentSlot& s = component_slots_[h.index];
    return s.generation == h.generation ? s.component.get() : nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& World::place_object(std::unique_ptr<SceneObject> object) {
    // Released slots are used again before the table grows. Their generation was raised on
    // release, so the new handle differs from those of the former owner.
    uint32_t index;
    if (!free_objects_.empty()) {
        index = free_objects_.back();
        free_objects_.pop_back();
    } else {
        index = static_cast<uint32_t>(object_slots_.size());
        object_slots_.emplace_back();
    }
    // Taken only now, because growing the table above can move the slots. The object itself is on
    // the heap and stays where it is.
    ObjectSlot& slot = object_slots_[index];
    slot.object = std::move(object);
    SceneObject& o = *slot.object;
    o.handle_ = Handle{index, slot.generation};
    o.seq_ = next_seq_++;
    return o;
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    SceneObject& o = new_object(std::move(name));
    // The parent link and the inherited flags must be set before attach and refresh_active: attach
    // reads them to decide on roots and lookups, refresh_active to see whether the parent is
    // active.
    if (parent) {
        o.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&o);
        o.is_template_ = parent->is_template_;
        o.persistent_ = parent->persistent_;
    }
    attach(o);
    refresh_active(o);
    return o;
}

// Safe to repeat: a second call returns at once, so an object is counted and indexed once. A
// template is marked as in the world but goes no further.
void World::attach(SceneObject& o) {
    if (o.in_world_) return;
    o.in_world_ = true;
    if (o.is_template_) return;  // templates stay out of the scene and its lookups
    ++live_objects_;
    if (!o.transform_.parent_) add_root(o);
    insert_ordered(by_name_.map[o.name_], &o);
    insert_ordered(by_tag_.map[o.tag_], &o);
}

namespace {
bool created_before(const SceneObject* a, const SceneObject* b) { return a->creation_order() < b->creation_order(); }
}  // namespace

// Name and tag buckets are kept in creation order (an object attached late, from a staged
// scene, goes before those made since), so one is found by a binary search.
void World::insert_ordered(std::vector<SceneObject*>& v, SceneObject* o) {
    if (v.empty() || created_before(v.back(), o)) return v.push_back(o);  // the usual case: the newest
    // With creation orders 3, 7 and 9 in the bucket, an object of order 5 goes in before 7.
    v.insert(std::upper_bound(v.begin(), v.end(), o, created_before), o);
}

void World::erase_from(Index<SceneObject>& index, const std::string& key, SceneObject* o) {
    auto it = index.map.find(key);
    if (it == index.map.end()) return;
    auto& v = it->second;
    // The search relies on the bucket's creation order, and the check of *pos leaves the bucket
    // alone if the object is not in it.
    auto pos = std::lower_bound(v.begin(), v.end(), o, created_before);
    if (pos != v.end() && *pos == o) v.erase(pos);
    // An empty bucket stays: the next object of that name (the next copy of an effect) finds
    // its place without a new entry.
}

// Roots are sorted by when they became roots, not by creation: an old object that is detached late
// goes last. The rising number kept per slot records that, and drop_root needs it for its binary
// search.
void World::add_root(SceneObject& o) {
    if (root_order_.size() < object_slots_.size()) root_order_.resize(object_slots_.size());
    root_order_[o.handle_.index] = next_root_order_++;
    roots_.push_back(&o);
}

void World::drop_root(SceneObject& o) {
    const uint64_t order = root_order_[o.handle_.index];
    auto pos = std::lower_bound(roots_.begin(), roots_.end(), order,
                                [&](const SceneObject* r, uint64_t k) { return root_order_[r->handle_.index] < k; });
    if (pos != roots_.end() && *pos == &o) roots_.erase(pos);
}

void World::rename(SceneObject& o, std::string name) {
    if (o.in_world_ && !o.is_template_) {
        // Must come before the name changes, since the old name is the key of the bucket to leave.
        // retag follows the same order.
        erase_from(by_name_, o.name_, &o);
        o.name_ = std::move(name);
        insert_ordered(by_name_.map[o.name_], &o);
    } else {
        o.name_ = std::move(name);
    }
}

void World::retag(SceneObject& o, std::string tag) {
    if (o.in_world_ && !o.is_template_) {
        erase_from(by_tag_, o.tag_, &o);
        o.tag_ = std::move(tag);
        insert_ordered(by_tag_.map[o.tag_], &o);
    } else {
        o.tag_ = std::move(tag);
    }
}

// Among several active objects of the name, the one created first wins, because buckets are in
// creation order. Inactive objects are passed over.
SceneObject* World::find(std::string_view name) const {
    auto it = by_name_.map.find(name);
    if (it == by_name_.map.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy_) return o;
    return nullptr;
}

SceneObject* World::find_with_tag(std::string_view tag) const {
    auto it = by_tag_.map.find(tag);
    if (it == by_tag_.map.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy_) return o;
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const {
    auto it = by_tag_.map.find(tag);
    if (it == by_tag_.map.end()) return;
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy_) out.push_back(o);
}

// Marks the whole tree from its root, whichever member is given. Children made later through
// create take the flag from their parent.
void World::keep_across_loads(SceneObject& o) {
    SceneObject* root = o.transform_.root();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->persistent_ = true;
        for (SceneObject* c : s->transform_.children_) stack.push_back(c);
    }
}

// Expects the transform to hold the new parent already. The root list changes only when an object
// gains its first parent or loses its last one; a move from one parent to another leaves it alone.
void World::parent_changed(SceneObject& o, SceneObject* old_parent) {
    if (!o.in_world_ || o.is_template_) return;
    if (!old_parent && o.transform_.parent_) drop_root(o);
    if (old_parent && !o.transform_.parent_) add_root(o);
    refresh_active(o);
    // A removal hook has moved the object out of the tree being destroyed, so its removal is
    // called off.
    if (o.removal_pending_ && !in_dying_tree(o)) spare(o);
}

// ---------------------------------------------------------------- components

Component* SceneObject::add_component(const TypeInfo& type) {
    // On an active object, on_create and on_enable run before the caller gets the component back,
    // while on_start waits for the next run_pending_starts. On an inactive one,
    // activate_components runs them later.
    Component* c = world_.new_component(*this, type);
    if (in_world_) {
        world_.register_component(*c);
        if (active_in_hierarchy_ && !is_template_) {
            // Set before the call, so a hook that switches its own object off and on does not get
            // on_create a second time.
            c->created_ = true;
            world_.call_hook(c, "on_create", [&] {
                if (type.on_create) type.on_create(c);
            });
            if (c->enabled_ && !c->removed_) {
                c->enabled_hook_ran_ = true;
                world_.call_hook(c, "on_enable", [&] {
                    if (type.on_enable) type.on_enable(c);
                });
                world_.queue_start(*c);
            }
        }
    }
    return c;
}

// Matches the exact type only; a component of a derived type is not found by its base.
Component* SceneObject::get_component(const TypeInfo& type) const {
    for (Component* c : components_)
        if (c->type_ == &type && !c->removed_) return c;
    return nullptr;
}

Component* World::place_component(std::unique_ptr<Component> component, SceneObject& o, const TypeInfo& type) {
    uint32_t index;
    if (!free_components_.empty()) {
        index = free_components_.back();
        free_components_.pop_back();
    } else {
        index = static_cast<uint32_t>(component_slots_.size());
        component_slots_.emplace_back();
    }
    ComponentSlot& slot = component_slots_[index];
    slot.component = std::move(component);
    Component* c = slot.component.get();
    c->object_ = &o;
    c->type_ = &type;
    c->handle_ = Handle{index, slot.generation};
    c->seq_ = next_seq_++;
    // Runs once the object, type and handle are in place, so init can use them.
    if (type.init) type.init(*c);
    o.components_.push_back(c);
    return c;
}

// Inactive and disabled components are listed too; the hook runs filter them on each pass, so
// switching one on or off does not touch these lists.
void World::register_component(Component& c) {
    if (c.object_->is_template_) return;
    const TypeInfo& t = *c.type_;
    if (t.on_frame) frame_hooks_.entries.push_back({&c, t.on_frame});
    if (t.on_late_frame) late_frame_hooks_.entries.push_back({&c, t.on_late_frame});
    if (t.on_physics_step) physics_hooks_.entries.push_back({&c, t.on_physics_step});
    if (t.on_gui) gui_hooks_.entries.push_back({&c, nullptr});  // called through its type
    // Filed under its own type and each base it is indexed as. forget_component must take it out
    // of the same lists.
    by_type_[t.cpp_type].push_back(&c);
    for (const auto& base : t.indexed_as) by_type_[base].push_back(&c);
}

void Component::set_enabled(bool enabled) {
    if (object_) object_->world().set_enabled(*this, enabled);
    else enabled_ = enabled;
}

void World::set_enabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.removed_) {
        c.enabled_ = enabled;
        return;
    }
    c.enabled_ = enabled;
    SceneObject& o = *c.object_;
    // On an inactive object only the flag is kept; activate_components reads it when the object is
    // switched on.
    if (!o.in_world_ || o.is_template_ || !o.active_in_hierarchy_) return;
    const TypeInfo& t = *c.type_;
    if (enabled) {
        c.enabled_hook_ran_ = true;
        call_hook(&c, "on_enable", [&] {
            if (t.on_enable) t.on_enable(&c);
        });
        queue_start(c);
    } else if (c.enabled_hook_ran_) {
        c.enabled_hook_ran_ = false;
        call_hook(&c, "on_disable", [&] {
            if (t.on_disable) t.on_disable(&c);
        });
    }
}

// The two flags keep a component from being queued twice or started again after it has started.
void World::queue_start(Component& c) {
    if (c.started_ || c.start_queued_) return;
    c.start_queued_ = true;
    pending_starts_.emplace_back(&c);
}

void World::run_pending_starts() {
    // Starts can create objects whose starts join the queue; they run in the same pass.
    for (size_t i = 0; i < pending_starts_.size(); ++i) {
        Component* c = pending_starts_[i].get();
        if (!c) continue;
        // Cleared even if the start is skipped below, so a component that was disabled before its
        // start is queued again when next enabled.
        c->start_queued_ = false;
        if (c->started_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        call_hook(c, "on_start", [&] {
            if (c->type_->on_start) c->type_->on_start(c);
        });
    }
    pending_starts_.clear();
}

// ---------------------------------------------------------------- activation

void SceneObject::set_active(bool active) { world_.set_active(*this, active); }

void World::set_active(SceneObject& o, bool active) {
    if (o.active_self_ == active) return;
    o.active_self_ = active;
    refresh_active(o);
}

// An object is active only if its own flag and its parent's effective state both allow it. A child
// set active under an inactive parent therefore stays inactive until the parent is switched on.
bool World::should_be_active(const SceneObject& o) const {
    const SceneObject* parent = o.transform_.parent_;
    return o.active_self_ && o.in_world_ && !o.is_template_ && (!parent || parent->active_in_hierarchy_);
}

void World::refresh_active(SceneObject& o) {
    const bool now = should_be_active(o);
    if (now == o.active_in_hierarchy_) return;
    if (now) {
        // Switching on takes two steps: the whole tree is marked active first, then the hooks run,
        // so the first hook already sees its children as active. Switching off goes object by
        // object, parent before children.
        const size_t first = activating_.size();
        mark_active(o);
        run_activations(first);
        return;
    }
    o.active_in_hierarchy_ = false;
    deactivate_components(o);
    for (size_t i = 0; i < o.transform_.children_.size(); ++i) refresh_active(*o.transform_.children_[i]);
}

// All staged roots are marked before any hook runs, so a hook in one tree finds the objects of the
// other trees active. Non-roots are skipped because mark_active reaches them through their
// parents.
void World::activate_staged(const std::vector<SceneObject*>& staged) {
    const size_t first = activating_.size();
    for (SceneObject* o : staged)
        if (!o->transform_.parent_) mark_active(*o);
    run_activations(first);
}

void World::mark_active(SceneObject& o) {
    // Stops at an object that is switched off itself, which keeps its whole branch out.
    if (o.active_in_hierarchy_ || !should_be_active(o)) return;
    o.active_in_hierarchy_ = true;
    activating_.emplace_back(&o);
    for (SceneObject* c : o.transform_.children_) mark_active(*c);
}

void World::run_activations(size_t first) {
    // Hooks that switch on more objects stack theirs above ours and take them off again.
    const size_t end = activating_.size();
    for (size_t i = first; i < end; ++i) {
        SceneObject* o = activating_[i].get();
        if (o && o->active_in_hierarchy_) activate_components(*o);  // an earlier hook may have switched it off
    }
    // Hands the stack back as it was found. If four objects are being activated and a hook
    // switches on two more, that inner call works on entries 4 and 5 and shrinks the list to four
    // again.
    activating_.resize(first);
}

void World::activate_components(SceneObject& o) {
    // A component added by a hook to the active object has had its hooks run by add_component, so
    // the flags below make this loop pass over it.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i];
        if (c->removed_) continue;
        const TypeInfo& t = *c->type_;
        if (!c->created_) {
            c->created_ = true;
            call_hook(c, "on_create", [&] {
                if (t.on_create) t.on_create(c);
            });
        }
        if (!o.active_in_hierarchy_) return;  // the hook deactivated its own object
        if (c->enabled_ && !c->enabled_hook_ran_ && !c->removed_) {
            c->enabled_hook_ran_ = true;
            call_hook(c, "on_enable", [&] {
                if (t.on_enable) t.on_enable(c);
            });
            queue_start(*c);
        }
    }
}

void World::deactivate_components(SceneObject& o) {
    // By index: an on_disable may add components.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i];
        if (c->enabled_hook_ran_) {
            c->enabled_hook_ran_ = false;
            call_hook(c, "on_disable", [&] {
                if (c->type_->on_disable) c->type_->on_disable(c);
            });
        }
    }
    stop_routines_of_object(o);
}

// ---------------------------------------------------------------- removal

void World::remove(SceneObject& o) {
    // The object stays alive and readable until process_removals. A second request does no harm:
    // its Ref is empty by the time it is reached.
    if (o.is_template_) return;
    removal_queue_.emplace_back(&o);
}

void World::remove(SceneObject& o, float seconds) {
    if (o.is_template_) return;
    // Written as a negation so that NaN, like zero or a negative delay, means removal in the
    // normal queue.
    if (!(seconds > 0)) {
        remove(o);
        return;
    }
    double due = time_.time_ + seconds;
    // The earliest request wins. At time 10, a removal in 5 seconds is due at 15; asking again
    // with 2 moves it to 12, and asking with 8 changes nothing. The clock is scaled time, so a
    // scale of zero holds it.
    for (auto& d : delayed_removals_)
        if (d.object.get() == &o) {
            d.due = std::min(d.due, due);
            return;
        }
    delayed_removals_.push_back({Ref<SceneObject>(&o), due});
}

void World::remove(Component& c) { component_removal_queue_.emplace_back(&c); }

// Leaves the component allocated and still listed in its object; process_removals does the
// unlinking and freeing afterwards.
void World::destroy_component_now(Component& c, RemoveReason reason) {
    run_removal_hooks(c, reason);
    finish_component(c);
}

// Runs the hooks once per removal, on_disable before on_removed, and skips on_removed if on_create
// was never called. The result tells destroy_now whether another pass over the tree is needed.
bool World::run_removal_hooks(Component& c, RemoveReason reason) {
    if (c.removed_ || c.removal_hooks_ran_) return false;
    c.removal_hooks_ran_ = true;
    const TypeInfo& t = *c.type_;
    if (c.enabled_hook_ran_) {
        c.enabled_hook_ran_ = false;
        call_hook(&c, "on_disable", [&] {
            if (t.on_disable) t.on_disable(&c);
        });
    }
    if (c.created_ && t.on_removed) call_hook(&c, "on_removed", [&] { t.on_removed(&c, reason); });
    return true;
}

void World::finish_component(Component& c) {
    if (c.removed_) return;
    stop_routines_of(c);
    c.removed_ = true;
    // Systems are told while the component still exists, so they can read it as they let go of it.
    for (System* s : systems_) s->component_removed(c);
}

namespace {
// Appends the tree level by level, using the output as its own work list, so a parent comes before
// its children. Entries already in the list are left alone.
void collect_tree(SceneObject& o, std::vector<SceneObject*>& out) {
    const size_t first = out.size();
    out.push_back(&o);
    for (size_t i = first; i < out.size(); ++i)
        for (SceneObject* c : out[i]->transform().children()) out.push_back(c);
}
}  // namespace

// Looks for any ancestor, or the object itself, among the roots now being destroyed. Several can
// be listed at once when a removal hook destroys another object.
bool World::in_dying_tree(const SceneObject& o) const {
    for (const SceneObject* p = &o; p; p = p->transform_.parent_)
        if (std::find(destroying_.begin(), destroying_.end(), p) != destroying_.end()) return true;
    return false;
}

void World::destroy_now(SceneObject& o, RemoveReason reason) {
    // A hook that asks for the destruction of an object already going ends here and does not start
    // over.
    if (o.removal_pending_) return;
    o.removal_pending_ = true;
    destroying_.push_back(&o);
    // Every removal hook of the tree runs first, parent before children, while the whole
    // tree can still be read. Hooks may take objects out of the tree (they stay), put
    // objects in or make children (they go too) and add components, so the tree is read
    // again until a pass runs no hook.
    const size_t first = dying_.size();
    for (bool ran = true; ran;) {
        ran = false;
        dying_.resize(first);
        collect_tree(o, dying_);
        for (size_t i = first; i < dying_.size(); ++i) {
            SceneObject* s = dying_[i];
            if (!in_dying_tree(*s)) continue;  // taken out by an earlier hook
            s->removal_pending_ = true;
            for (size_t k = 0; k < s->components_.size() && in_dying_tree(*s); ++k)
                ran |= run_removal_hooks(*s->components_[k], reason);
        }
    }
    // The last pass ran no hook: dying_ holds exactly what is left of the tree.
    for (size_t i = first; i < dying_.size(); ++i) {
        SceneObject* s = dying_[i];
        for (size_t k = 0; k < s->components_.size(); ++k) finish_component(*s->components_[k]);
        stop_routines_of_object(*s);
    }
    std::erase(destroying_, &o);
    // Unlinked before the tree is released, so neither the parent nor the root list keeps a
    // pointer to it.
    if (SceneObject* parent = o.transform_.parent_) std::erase(parent->transform_.children_, &o);
    else if (o.in_world_ && !o.is_template_) drop_root(o);
    release_dying(first, reason);
    dying_.resize(first);
}

void World::spare(SceneObject& o) {
    // Taken out of a dying tree by one of its hooks: no longer dying. Components told they
    // were going are switched on again (on_enable) if the object is active.
    const size_t first = dying_.size();
    collect_tree(o, dying_);
    for (size_t i = first; i < dying_.size(); ++i) {
        SceneObject* s = dying_[i];
        // The flags of the whole subtree are reset before any on_enable runs. With
        // removal_hooks_ran_ cleared, a later removal calls the hooks again.
        s->removal_pending_ = false;
        for (Component* c : s->components_) c->removal_hooks_ran_ = false;
    }
    for (size_t i = first; i < dying_.size(); ++i)
        if (SceneObject* s = dying_[i]; s->active_in_hierarchy_) activate_components(*s);
    dying_.resize(first);
}

void World::free_object(SceneObject& o) {
    if (o.is_template_) drop_pools_of(o);
    // The memory of what goes serves the next objects and components made in play.
    const bool spare = !quitting_;
    for (Component* c : o.components_) {
        // The second argument repeats the condition under which components are registered; a
        // template's were never put in the lists.
        std::unique_ptr<Component> gone = forget_component(c, o.in_world_ && !o.is_template_);
        if (spare) keep_spare(std::move(gone));
    }
    o.components_.clear();
    std::unique_ptr<SceneObject> gone = release_object(o);
    if (spare) keep_spare(std::move(gone));
}

std::unique_ptr<SceneObject> World::release_object(SceneObject& o) {
    if (o.in_world_ && !o.is_template_) {
        --live_objects_;
        erase_from(by_name_, o.name_, &o);
        erase_from(by_tag_, o.tag_, &o);
    }
    // Cleared so that the next object in this slot does not inherit the entry.
    if (o.handle_.index < copy_sources_.size()) copy_sources_[o.handle_.index] = {};
    ObjectSlot& slot = object_slots_[o.handle_.index];
    ++slot.generation;
    // A counter that wraps around passes over 0, going from its largest value to 1.
    if (slot.generation == 0) slot.generation = 1;
    free_objects_.push_back(o.handle_.index);
    o.handle_ = {};  // out of the world: a pooled object is told from a live one by this
    return std::move(slot.object);
}

std::unique_ptr<Component> World::forget_component(Component* c, bool indexed) {
    const TypeInfo& t = *c->type_;
    auto drop = [c](std::vector<Component*>& v) {
        // Searches from the back, where recent components sit. A reverse iterator's base lies one
        // past its element, hence std::next: for index 2 of 4, pos is rbegin + 1 and the erased
        // position is begin + 2.
        auto pos = std::find(v.rbegin(), v.rend(), c);
        if (pos != v.rend()) v.erase(std::next(pos).base());
    };
    if (indexed) {
        if (auto it = by_type_.find(t.cpp_type); it != by_type_.end()) drop(it->second);
        for (const auto& base : t.indexed_as)
            if (auto it = by_type_.find(base); it != by_type_.end()) drop(it->second);
        // Entries are nulled and counted, not erased, so the indexes of a hook run in progress
        // stay valid. compact closes the gaps later.
        auto unhook = [c](HookList& list) {
            for (auto& e : list.entries)
                if (e.component == c) {
                    e.component = nullptr;
                    ++list.dead;
                }
        };
        // A list holds only components whose type has its hook.
        if (t.on_frame) unhook(frame_hooks_);
        if (t.on_late_frame) unhook(late_frame_hooks_);
        if (t.on_physics_step) unhook(physics_hooks_);
        if (t.on_gui) unhook(gui_hooks_);
    }
    ComponentSlot& slot = component_slots_[c->handle_.index];
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free_components_.push_back(c->handle_.index);
    return std::move(slot.component);  // deleted by the caller unless kept
}

void World::HookList::compact() {
    if (dead == 0) return;
    std::erase_if(entries, [](const HookEntry& e) { return e.component == nullptr; });
    dead = 0;
}

// The queues are read by index with their size checked each time, so requests made by a removal
// hook are handled in the same call.
void World::process_removals() {
    // Components first in request order, then objects, then delayed removals that are due;
    // again while removal hooks ask for more.
    do {
        for (size_t i = 0; i < component_removal_queue_.size(); ++i) {
            Component* c = component_removal_queue_[i].get();
            if (!c || c->removed_) continue;
            destroy_component_now(*c, RemoveReason::Gameplay);
            // Taken out of the object only after its hooks have run. The pointer returned by
            // forget_component is dropped, which deletes the component.
            std::erase(c->object_->components_, c);
            forget_component(c, true);
        }
        component_removal_queue_.clear();

        for (size_t i = 0; i < removal_queue_.size(); ++i)
            if (SceneObject* o = removal_queue_[i].get()) destroy_now(*o, RemoveReason::Gameplay);
        removal_queue_.clear();

        if (!delayed_removals_.empty()) {
            for (size_t i = 0; i < delayed_removals_.size(); ++i) {
                auto& d = delayed_removals_[i];
                SceneObject* o = d.object.get();
                // The small margin lets a removal through when summed frame times fall a hair
                // short of the due time.
                if (o && d.due <= time_.time_ + 1e-9) {
                    // Emptied before the hooks run, because a hook may add a delayed removal and
                    // move the vector, after which d could not be used.
                    d.object.reset();
                    destroy_now(*o, RemoveReason::Gameplay);
                }
            }
            std::erase_if(delayed_removals_, [](const DelayedRemoval& d) { return !d.object; });
        }
    } while (!component_removal_queue_.empty() || !removal_queue_.empty());
    for (HookList* list : {&frame_hooks_, &late_frame_hooks_, &physics_hooks_, &gui_hooks_}) list->compact();
}

// ---------------------------------------------------------------- messages

bool World::invoke(Component& c, std::string_view op, const Value& arg) {
    // The return value says whether the type has such an operation, not how the call went.
    const OpInfo* info = c.type_->op(op);
    if (!info) return false;
    call_hook(&c, info->name.c_str(), [&] { info->call(c, arg); });
    return true;
}

void World::deliver(SceneObject& o, std::string_view op, const Value& arg, bool only_active) {
    // A receiver may cause the object to be destroyed; the Ref shows that before its component
    // list is read again.
    Ref<SceneObject> self(&o);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (only_active && !o.active_in_hierarchy_) return;  // an earlier receiver switched it off
        Component* c = o.components_[i];
        if (!c->removed_) invoke(*c, op, arg);
        if (!self) return;
    }
}

void World::send_message(SceneObject& o, std::string_view op, const Value& arg, bool include_children) {
    if (!o.active_in_hierarchy_) return;
    deliver(o, op, arg, true);
    if (!include_children) return;
    // Copied as Refs because a receiver may move or destroy children. An inactive child returns at
    // once from its own call, so its whole branch is skipped.
    std::vector<Ref<SceneObject>> children(o.transform_.children_.begin(), o.transform_.children_.end());
    for (auto& child : children)
        if (SceneObject* s = child.get()) send_message(*s, op, arg, true);
}

// Unlike send_message, this reaches the components of an inactive object too, and does not go down
// to children.
void World::send_to_target(SceneObject& o, std::string_view op, const Value& arg) { deliver(o, op, arg, false); }

// ---------------------------------------------------------------- the frame

void World::run_hook_list(HookList& list, const char* hook) {
    // Components added during the pass wait for the next one.
    const size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied because a hook that adds a component can make the list grow and move. Requiring
        // started_ keeps on_frame from running before on_start.
        const HookEntry e = list.entries[i];
        Component* c = e.component;
        if (!c || !c->enabled_ || !c->started_ || c->removed_ || !c->object_->active_in_hierarchy_) continue;
        try {
            e.fn(c);
        } catch (const std::exception& ex) {
            report_hook_error(c, hook, ex.what());
        } catch (...) {
            report_hook_error(c, hook, "unknown error");
        }
    }
}

void World::run_gui_hooks(Gui& gui) {
    const size_t n = gui_hooks_.entries.size();
    for (size_t i = 0; i < n; ++i) {
        const HookEntry e = gui_hooks_.entries[i];
        Component* c = e.component;
        if (!c || !c->enabled_ || !c->started_ || c->removed_ || !c->object_->active_in_hierarchy_) continue;
        // Goes through the type because on_gui takes the Gui as well, which the plain function
        // pointer in the entry has no room for.
        call_hook(c, "on_gui", [&] { c->type_->on_gui(c, gui); });
    }
}

void World::dispatch_pointer_down(SceneObject& o, const PointerEvent& e) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i];
        // started_ is not asked for here, so a component may get a pointer event before its
        // on_start.
        if (c->removed_ || !c->is_active_and_enabled() || !c->type_->on_pointer_down) continue;
        call_hook(c, "on_pointer_down", [&] { c->type_->on_pointer_down(c, e); });
    }
}

void World::frame(float real_seconds) {
    // The negated test turns NaN into 0 as well as a negative time.
    if (!(real_seconds >= 0)) real_seconds = 0;
    in_frame_ = true;
    time_.unscaled_delta_ = real_seconds;
    time_.real_time_ += real_seconds;
    // Only the scaled delta is capped, so a long stall does not bring a burst of physics steps.
    // Real time and the unscaled delta keep the full length.
    const float capped = std::min(real_seconds, Time::max_frame_time);
    time_.delta_ = capped * time_.scale_;

    for (System* s : systems_) s->on_input(*this);

    // Physics steps of the scaled time that has built up.
    time_.accumulator_ += time_.delta_;
    const double step = Time::physics_step;
    // What is left over waits for the next frame: if the step were 0.02 and 0.05 had built up, two
    // steps would run and 0.01 remain. The margin keeps rounding from putting off a step that is
    // due.
    while (time_.accumulator_ + 1e-9 >= step) {
        time_.accumulator_ -= step;
        // Repeated before each step, so what one step creates can be started in time for the next.
        run_pending_starts();
        time_.in_physics_ = true;
        run_hook_list(physics_hooks_, "on_physics_step");
        resume_routines(true);
        for (System* s : systems_) s->physics_step(*this, Time::physics_step);
        time_.in_physics_ = false;
    }

    time_.time_ += time_.delta_;
    run_pending_starts();
    run_hook_list(frame_hooks_, "on_frame");
    resume_routines(false);
    run_hook_list(late_frame_hooks_, "on_late_frame");
    for (System* s : systems_) s->after_update(*this);
    for (System* s : systems_) s->gui(*this);

    // Removals come after the GUI, so an object removed during this frame is still drawn in it.
    // The scene load follows once they are done, and the store is committed last, after the
    // removal hooks have had their say.
    for (System* s : systems_) s->before_removals(*this);
    process_removals();
    apply_scene_load();
    store_->commit_frame();
    ++time_.frames_;
    in_frame_ = false;
}

// Not to be called from a system's own callback: frame and finish_component walk systems_ with
// iterators, which erasing would invalidate.
void World::remove_system(System* s) { std::erase(systems_, s); }

}  // namespace engine
