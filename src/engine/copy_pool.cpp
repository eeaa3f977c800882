// Copies of templates kept for reuse. A stage makes the same effects, projectiles and wrecks
// again and again; when a copy of a template is removed by play with its tree as it was made,
// its objects and components are kept, and the next copy of that template is made in their
// memory: every object and component is constructed anew there, so the copy is exactly what
// a fresh one would be (fields from the template, transform, hooks, handles, creation order).
#include <algorithm>
#include <new>

#include "engine/physics/components/collider.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

namespace {

uint64_t key_of(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

}  // namespace

// The copy's tree still has the template's shape: the same children, each with the
// template's component types in the same order. A copy removed by play (`in_play`) may
// lack some of them (removed in play: made anew when the copy is) and have some added
// after them; a kept copy holds exactly the template's, with a gap for each one missing.
bool World::same_shape(const SceneObject& tpl, const SceneObject& copy, bool in_play) {
    const auto& tc = tpl.components();
    const auto& cc = copy.components();
    if (!in_play) {
        size_t k = 0;
        for (const Component* t : tc) {
            if (t->removed_) continue;
            if (k >= cc.size() || (cc[k] && &cc[k]->type() != &t->type())) return false;
            ++k;
        }
        if (k != cc.size()) return false;
    }
    // Children parented to it in play (a flame on a wreck) come after the template's.
    const auto& tk = tpl.transform().children();
    const auto& ck = copy.transform().children();
    if (in_play ? ck.size() < tk.size() : ck.size() != tk.size()) return false;
    for (size_t i = 0; i < tk.size(); ++i)
        if (!same_shape(*tk[i], *ck[i], in_play)) return false;
    return true;
}

void World::note_copy(SceneObject& root, const SceneObject& source) {
    if (!source.is_template_) return;
    if (copy_sources_.size() < object_slots_.size()) copy_sources_.resize(object_slots_.size());
    copy_sources_[root.handle_.index] = source.handle_;
}

void World::release_dying(size_t first, RemoveReason reason) {
    // Parents come before their children in dying_: a pooled copy takes its whole tree,
    // and what it took is skipped by the loop that frees the rest.
    // Copies still about when their scene goes serve the next scene's copies as well.
    if (reason != RemoveReason::Quit && !quitting_)
        for (size_t i = first; i < dying_.size(); ++i)
            if (dying_[i]->handle_.index != 0) pool_copy(*dying_[i]);
    for (size_t i = dying_.size(); i-- > first;)
        if (dying_[i]->handle_.index != 0) free_object(*dying_[i]);
}

bool World::pool_copy(SceneObject& root) {
    const uint32_t slot = root.handle_.index;
    if (slot >= copy_sources_.size() || copy_sources_[slot].index == 0) return false;
    const Handle source = copy_sources_[slot];
    const SceneObject* tpl = object_at(source);
    if (!tpl || !same_shape(*tpl, root, true)) return false;
    // Out of their slots and indexes; the tree keeps its own lists of children and
    // components, and the pool owns it through its root. Components added in play go
    // to the spares of their type.
    auto keep = [&](auto& self, const SceneObject& t, SceneObject& o) -> void {
        release_object(o).release();
        // The template's components in order: each matched with the copy's next one of its
        // type, or a gap where play removed it; what is left was added in play.
        thread_local std::vector<Component*> laid;
        laid.clear();
        laid.reserve(32);
        size_t k = 0;
        for (const Component* tc : t.components_) {
            if (tc->removed_) continue;
            Component* c = k < o.components_.size() && o.components_[k]->type_ == tc->type_ ? o.components_[k++] : nullptr;
            if (c) forget_component(c, true).release();
            laid.push_back(c);
        }
        for (; k < o.components_.size(); ++k) keep_spare(forget_component(o.components_[k], true));
        o.components_.assign(laid.begin(), laid.end());
        // Children added in play leave the kept tree: they go, or are kept, on their own.
        const auto& tk = t.transform_.children_;
        o.transform_.children_.resize(tk.size());
        for (size_t i = 0; i < tk.size(); ++i) self(self, *tk[i], *o.transform_.children_[i]);
    };
    keep(keep, *tpl, root);
    std::vector<SceneObject*>& ready = copy_pools_[key_of(source)];
    if (ready.capacity() == 0) ready.reserve(8);
    ready.push_back(&root);
    return true;
}

// A type that keeps room in its buffers is kept whole and constructed anew when taken;
// any other is destroyed now and only its memory kept.
void World::keep_spare(std::unique_ptr<Component> c) {
    const TypeInfo& type = *c->type_;
    if (!type.keeps_room && !type.construct_at) return;  // deleted as before
    if (spare_components_.size() <= type.id) spare_components_.resize(type.id + 1);
    std::vector<void*>& spares = spare_components_[type.id];
    if (spares.size() >= kSparesPerType) return;
    if (spares.capacity() == 0) spares.reserve(kSparesPerType);
    Component* kept = c.release();
    if (!type.keeps_room) type.destroy_at(kept);
    spares.push_back(kept);
}

Component* World::new_component(SceneObject& o, const TypeInfo& type) {
    if (type.id < spare_components_.size() && !spare_components_[type.id].empty()) {
        void* memory = spare_components_[type.id].back();
        spare_components_[type.id].pop_back();
        std::unique_ptr<Component> kept;
        if (type.keeps_room) {
            kept.reset(static_cast<Component*>(memory));
            type.recreate(kept.get());
        } else {
            type.construct_at(memory);
            kept.reset(static_cast<Component*>(memory));
        }
        return place_component(std::move(kept), o, type);
    }
    return place_component(std::unique_ptr<Component>(type.create()), o, type);
}

void World::drop_spares() {
    const auto& types = registry().types();
    for (size_t id = 0; id < spare_components_.size(); ++id)
        for (void* memory : spare_components_[id]) {
            if (types[id]->keeps_room) delete static_cast<Component*>(memory);
            else ::operator delete(memory);
        }
    spare_components_.clear();
    spare_objects_.clear();
}

void World::delete_pooled(SceneObject* root) {
    for (SceneObject* child : root->transform_.children_) delete_pooled(child);
    for (Component* c : root->components_) delete c;
    delete root;
}

World::PooledTree* World::take_pooled(const SceneObject& tpl) {
    auto it = copy_pools_.find(key_of(tpl.handle_));
    if (it == copy_pools_.end()) return nullptr;
    std::vector<SceneObject*>& ready = it->second;
    while (!ready.empty()) {
        SceneObject* root = ready.back();
        ready.pop_back();
        if (!same_shape(tpl, *root, false)) {
            delete_pooled(root);  // the template has changed since: the old copy goes
            continue;
        }
        // Laid out as copy_tree walks the template: objects in pre-order, each one's components.
        thread_local PooledTree tree;
        tree.objects.clear();
        tree.components.clear();
        tree.next_object = tree.next_component = 0;
        auto lay_out = [&](auto& self, SceneObject& o) -> void {
            tree.objects.push_back(&o);
            for (Component* c : o.components_) tree.components.push_back(c);
            for (SceneObject* child : o.transform_.children_) self(self, *child);
        };
        lay_out(lay_out, *root);
        return &tree;
    }
    return nullptr;
}

// Constructs an object anew in a kept one's memory: its strings and lists keep their room.
void World::reconstruct(SceneObject* o) {
    std::string name = std::move(o->name_);
    std::string tag = std::move(o->tag_);
    std::vector<Component*> components = std::move(o->components_);
    std::vector<SceneObject*> children = std::move(o->transform_.children_);
    o->~SceneObject();
    ::new (static_cast<void*>(o)) SceneObject(*this, std::move(name));
    tag.clear();
    o->tag_ = std::move(tag);
    components.clear();
    o->components_ = std::move(components);
    children.clear();
    o->transform_.children_ = std::move(children);
}

SceneObject& World::revive_object(PooledTree& tree, const SceneObject& source, bool root) {
    std::unique_ptr<SceneObject> kept(tree.objects[tree.next_object++]);
    reconstruct(kept.get());
    kept->name_.assign(source.name_);
    if (root) kept->name_.append("(Clone)");
    return place_object(std::move(kept));
}

SceneObject& World::new_object(std::string name) {
    if (spare_objects_.empty()) return place_object(std::make_unique<SceneObject>(*this, std::move(name)));
    std::unique_ptr<SceneObject> kept = std::move(spare_objects_.back());
    spare_objects_.pop_back();
    reconstruct(kept.get());
    kept->name_.assign(name);
    return place_object(std::move(kept));
}

void World::keep_spare(std::unique_ptr<SceneObject> o) {
    if (!o || spare_objects_.size() >= kSpareObjects) return;
    if (spare_objects_.capacity() == 0) spare_objects_.reserve(kSpareObjects);
    spare_objects_.push_back(std::move(o));
}

Component* World::revive_component(PooledTree& tree, SceneObject& o, const TypeInfo& type) {
    std::unique_ptr<Component> kept(tree.components[tree.next_component++]);
    if (!kept) return new_component(o, type);  // removed in play: from the spares of its type
    for (const auto& f : type.fields) f->save_room(*kept);
    type.recreate(kept.get());
    for (auto f = type.fields.rbegin(); f != type.fields.rend(); ++f) (*f)->restore_room(*kept);
    return place_component(std::move(kept), o, type);
}

// A tree laid out as pool_copy leaves a removed copy: its objects and components out of
// the world, names and fields holding the template's values so their buffers have room.
SceneObject* World::kept_tree(const SceneObject& tpl, bool root) {
    class Same final : public Remap {
    public:
        SceneObject* map(SceneObject* o) const override { return o; }
        Component* map(Component* c) const override { return c; }
    };
    static const Same same;
    auto* o = new SceneObject(*this, root ? tpl.name_ + "(Clone)" : tpl.name_);
    o->tag_ = tpl.tag_;
    o->components_.reserve(tpl.components_.size());
    for (const Component* t : tpl.components_) {
        if (t->removed_) continue;
        Component* c = t->type_->create();
        c->object_ = o;
        c->type_ = t->type_;
        for (const auto& f : t->type_->fields) f->copy(*c, *t, same);
        if (t->type_->warm_up) t->type_->warm_up(c);
        o->components_.push_back(c);
    }
    o->transform_.children_.reserve(tpl.transform_.children_.size() + 2);  // flames parented in play
    for (const SceneObject* child : tpl.transform_.children_) {
        SceneObject* k = kept_tree(*child, false);
        k->transform_.parent_ = o;
        o->transform_.children_.push_back(k);
    }
    return o;
}

void World::prepare_copies(const std::vector<SceneObject*>& objects) {
    // Templates by how many components name them; a template's own names count as many
    // times as it is named (each missile in flight brings its explosion).
    std::vector<std::pair<SceneObject*, size_t>> wanted;
    std::vector<SceneObject*> named, tree;
    auto name_from = [&](SceneObject& from, size_t times) {
        tree.clear();
        tree.push_back(&from);
        for (size_t i = 0; i < tree.size(); ++i) {
            for (SceneObject* c : tree[i]->transform_.children_) tree.push_back(c);
            for (const Component* c : tree[i]->components_) {
                if (c->removed_) continue;
                named.clear();
                for (const auto& f : c->type_->fields) f->named_objects(*c, named);
                for (SceneObject* o : named) {
                    if (!o->is_template_ || o->transform_.parent_ || o == &from) continue;
                    auto it = std::find_if(wanted.begin(), wanted.end(), [o](const auto& w) { return w.first == o; });
                    if (it == wanted.end()) wanted.emplace_back(o, times);
                    else it->second = std::min(it->second + times, kReadyCopies);
                }
            }
        }
    };
    for (SceneObject* o : objects)
        if (!o->transform_.parent_) name_from(*o, 1);
    for (size_t i = 0; i < wanted.size(); ++i) {
        SceneObject* tpl = wanted[i].first;
        const size_t times = wanted[i].second;
        name_from(*tpl, times);
    }
    // What the copies take in the world's lists once they are in play, and room there.
    std::unordered_map<std::string, size_t> names, tags;
    std::unordered_map<const TypeInfo*, size_t> types;
    for (auto [tpl, times] : wanted) {
        std::vector<SceneObject*>& ready = copy_pools_[key_of(tpl->handle_)];
        times = std::min(times, kReadyCopies);
        ready.reserve(2 * kReadyCopies);  // and for more removed at once later
        while (ready.size() < times) ready.push_back(kept_tree(*tpl, true));
        tree.clear();
        tree.push_back(tpl);
        for (size_t i = 0; i < tree.size(); ++i) {
            const SceneObject& o = *tree[i];
            for (SceneObject* c : o.transform_.children_) tree.push_back(c);
            names[i == 0 ? o.name_ + "(Clone)" : o.name_] += times;
            tags[o.tag_] += times;
            for (const Component* c : o.components_) types[c->type_] += times;
        }
    }
    auto room = [](auto& v, size_t more) { v.reserve(v.size() + more); };
    for (const auto& [name, n] : names) room(by_name_.map[name], n);
    for (const auto& [tag, n] : tags) room(by_tag_.map[tag], n);
    size_t frame = 0, late = 0, physics = 0, gui = 0;
    for (const auto& [t, n] : types) {
        frame += t->on_frame ? n : 0;
        late += t->on_late_frame ? n : 0;
        physics += t->on_physics_step ? n : 0;
        gui += t->on_gui ? n : 0;
        room(by_type_[t->cpp_type], n);
        for (const auto& base : t->indexed_as) room(by_type_[base], n);
    }
    room(frame_hooks_.entries, frame);
    room(late_frame_hooks_.entries, late);
    room(physics_hooks_.entries, physics);
    room(gui_hooks_.entries, gui);
    // Objects that can be hit take a flame or two as children in play; the memory of what
    // goes in play is kept for the next of its type.
    if (spare_components_.size() < registry().types().size()) spare_components_.resize(registry().types().size());
    spare_objects_.reserve(kSpareObjects);
    // Slots for the kept copies in play besides everything there now; every slot can come free.
    size_t kept_objects = 0, kept_components = 0;
    for (const auto& [name, n] : names) kept_objects += n;
    for (const auto& [t, n] : types) kept_components += n;
    object_slots_.reserve(object_slots_.size() + kept_objects);
    component_slots_.reserve(component_slots_.size() + kept_components);
    free_objects_.reserve(object_slots_.capacity());
    free_components_.reserve(component_slots_.capacity());
    for (const auto& [t, n] : types) spare_components_[t->id].reserve(kSparesPerType);
    for (SceneObject* o : objects) {
        bool hit = false;
        for (Component* c : o->components_) {
            hit = hit || dynamic_cast<const Collider*>(c);
            spare_components_[c->type_->id].reserve(kSparesPerType);
            if (c->type_->warm_up) c->type_->warm_up(c);
        }
        if (hit) room(o->transform_.children_, 2);
    }
}

void World::drop_pools_of(const SceneObject& tpl) {
    auto it = copy_pools_.find(key_of(tpl.handle_));
    if (it == copy_pools_.end()) return;
    for (SceneObject* root : it->second) delete_pooled(root);
    copy_pools_.erase(it);
}

void World::drop_all_pools() {
    for (auto& [key, ready] : copy_pools_)
        for (SceneObject* root : ready) delete_pooled(root);
    copy_pools_.clear();
    drop_spares();
}

}  // namespace engine
