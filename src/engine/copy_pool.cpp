// Copies of templates kept for reuse. A stage makes the same effects, projectiles and wrecks
// again and again; when a copy of a template is removed by play with its tree as it was made,
// its objects and components are kept, and the next copy of that template is made in their
// memory: every object and component is constructed anew there, so the copy is exactly what
// a fresh one would be (fields from the template, transform, hooks, handles, creation order).
#include <new>

#include "engine/world.h"

namespace engine {

namespace {

uint64_t key_of(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

}  // namespace

// The copy's tree still has the template's shape: the same children, each with the
// template's component types in the same order (none added, none taken away).
bool World::same_shape(const SceneObject& tpl, const SceneObject& copy) {
    const auto& tc = tpl.components();
    const auto& cc = copy.components();
    size_t k = 0;
    for (const Component* t : tc) {
        if (t->removed_) continue;
        if (k >= cc.size() || &cc[k]->type() != &t->type()) return false;
        ++k;
    }
    if (k != cc.size()) return false;
    const auto& tk = tpl.transform().children();
    const auto& ck = copy.transform().children();
    if (tk.size() != ck.size()) return false;
    for (size_t i = 0; i < tk.size(); ++i)
        if (!same_shape(*tk[i], *ck[i])) return false;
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
    if (reason == RemoveReason::Gameplay && !quitting_)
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
    if (!tpl || !same_shape(*tpl, root)) return false;
    // Out of their slots and indexes; the tree keeps its own lists of children and
    // components, and the pool owns it through its root.
    auto keep = [&](auto& self, SceneObject& o) -> void {
        release_object(o).release();
        for (Component* c : o.components_) forget_component(c, true).release();
        for (SceneObject* child : o.transform_.children_) self(self, *child);
    };
    keep(keep, root);
    copy_pools_[key_of(source)].push_back(&root);
    return true;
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
        if (!same_shape(tpl, *root)) {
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

SceneObject& World::revive_object(PooledTree& tree, const SceneObject& source, bool root) {
    std::unique_ptr<SceneObject> kept(tree.objects[tree.next_object++]);
    SceneObject* o = kept.get();
    // Its strings and lists keep their room through the new construction.
    std::string name = std::move(o->name_);
    std::string tag = std::move(o->tag_);
    std::vector<Component*> components = std::move(o->components_);
    std::vector<SceneObject*> children = std::move(o->transform_.children_);
    o->~SceneObject();
    ::new (static_cast<void*>(o)) SceneObject(*this, std::move(name));
    o->name_.assign(source.name_);
    if (root) o->name_.append("(Clone)");
    o->tag_ = std::move(tag);
    components.clear();
    o->components_ = std::move(components);
    children.clear();
    o->transform_.children_ = std::move(children);
    return place_object(std::move(kept));
}

Component* World::revive_component(PooledTree& tree, SceneObject& o, const TypeInfo& type) {
    std::unique_ptr<Component> kept(tree.components[tree.next_component++]);
    type.recreate(kept.get());
    return place_component(std::move(kept), o, type);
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
}

}  // namespace engine
