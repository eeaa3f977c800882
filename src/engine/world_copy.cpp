// Copies of templates and objects: the tree, its components and their fields, with
// references inside the tree pointed at the copies.
#include <algorithm>

#include "engine/world.h"

namespace engine {

class Remapper final : public Remap {
public:
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;

    void sort() {
        std::sort(objects.begin(), objects.end());
        std::sort(components.begin(), components.end());
    }
    SceneObject* map(SceneObject* o) const override { return find(objects, o); }
    Component* map(Component* c) const override { return find(components, c); }

private:
    template <class T, class V>
    static T* find(const V& v, T* key) {
        if (!key) return nullptr;
        auto it = std::lower_bound(v.begin(), v.end(), key,
                                   [](const auto& pair, const T* k) { return pair.first < k; });
        return it != v.end() && it->first == key ? it->second : key;  // outside the tree: unchanged
    }
};

namespace {
// Pre-order, with each object's parent as an index into the same list.
void collect(SceneObject& o, size_t parent, std::vector<SceneObject*>& out, std::vector<size_t>& parents) {
    const size_t me = out.size();
    out.push_back(&o);
    parents.push_back(parent);
    for (SceneObject* c : o.transform().children()) collect(*c, me, out, parents);
}
}  // namespace

Ref<SceneObject> World::instantiate(const Ref<SceneObject>& source, SceneObject* parent) {
    SceneObject* src = source.get();
    if (!src) return {};
    return instantiate(source, src->transform().position(), src->transform().rotation(), parent);
}

SceneObject& World::copy_tree(SceneObject& source, std::vector<SceneObject*>& copies, PooledTree* reuse) {
    SceneObject* src = &source;
    thread_local std::vector<SceneObject*> tree;
    thread_local std::vector<size_t> parents;
    thread_local Remapper remap;
    tree.clear();
    parents.clear();
    remap.objects.clear();
    remap.components.clear();
    collect(*src, 0, tree, parents);
    copies.clear();
    copies.reserve(tree.size());

    // Objects, parented like the source tree; the root is placed by the caller.
    for (size_t i = 0; i < tree.size(); ++i) {
        SceneObject* s = tree[i];
        SceneObject& c = reuse ? revive_object(*reuse, *s, s == src)
                               : new_object(s == src ? s->name() + "(Clone)" : s->name());
        c.tag_ = s->tag_;
        c.layer_ = s->layer_;
        c.active_self_ = s->active_self_;
        c.transform_.local_position_ = s->transform_.local_position_;
        c.transform_.local_rotation_ = s->transform_.local_rotation_;
        c.transform_.local_scale_ = s->transform_.local_scale_;
        if (i > 0) {
            SceneObject* p = copies[parents[i]];
            c.transform_.parent_ = p;
            p->transform_.children_.push_back(&c);
        }
        remap.objects.emplace_back(s, &c);
        copies.push_back(&c);
    }
    // Components, default-constructed, then their fields copied once all exist.
    for (size_t i = 0; i < tree.size(); ++i)
        for (Component* sc : tree[i]->components_) {
            if (sc->removed_) continue;
            Component* cc = reuse ? revive_component(*reuse, *copies[i], *sc->type_)
                                  : new_component(*copies[i], *sc->type_);
            cc->enabled_ = sc->enabled_;
            remap.components.emplace_back(sc, cc);
        }
    remap.sort();
    for (auto& [sc, cc] : remap.components)
        for (const auto& f : sc->type_->fields) f->copy(*cc, *sc, remap);
    if (reuse) {
        reuse->objects.clear();  // all taken; the room stays for the next copy pooled
        reuse->components.clear();
    }
    return *copies.front();
}

Ref<SceneObject> World::instantiate(const Ref<SceneObject>& source, Vec3 position, Quat rotation,
                                    SceneObject* parent) {
    SceneObject* src = source.get();
    if (!src) return {};
    // Nothing runs between the copy and the loop below, so one list serves every copy.
    thread_local std::vector<SceneObject*> copies;
    SceneObject& root = copy_tree(*src, copies, src->is_template_ ? take_pooled(*src) : nullptr);
    note_copy(root, *src);
    if (parent) {
        for (SceneObject* c : copies) c->persistent_ = parent->persistent_;
        root.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&root);
    }
    root.transform_.set_position(position);
    root.transform_.set_rotation(rotation);

    for (SceneObject* c : copies) {
        attach(*c);
        for (Component* comp : c->components_) register_component(*comp);
    }
    Ref<SceneObject> result(&root);
    refresh_active(root);  // on_create and on_enable run here; on_start waits for the next pass
    return result;
}

}  // namespace engine
