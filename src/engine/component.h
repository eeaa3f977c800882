#pragma once
#include <cstdint>
#include <typeindex>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

struct TypeInfo;

// Base of every behaviour. Hooks are plain public member functions a type may define
// (on_create, on_enable, on_disable, on_start, on_frame, on_late_frame, on_physics_step,
// on_gui(Gui&), on_contact_*(const Contact&), on_trigger_*(Collider&), their 2D twins,
// on_pointer_down(const PointerEvent&), on_removed(RemoveReason)); registration finds them,
// and refuses to compile a hidden hook, one with other parameters, or a name that only
// looks like a hook (hooks.h).
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    World& world() const { return object_->world(); }
    const std::string& name() const { return object_->name(); }
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const { return enabled_ && object_->active_in_hierarchy() && !removed_; }
    bool started() const { return started_; }

    // Routines run until they finish, are stopped, or the object is removed or deactivated.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    template <class T> T* get_component() const { return object_->get_component<T>(); }

    Handle handle() const { return handle_; }
    bool attached() const { return object_ != nullptr; }

private:
    friend class World;
    friend class SceneObject;
    friend class SceneLoader;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Handle handle_;
    uint64_t seq_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool enabled_hook_ran_ = false;  // on_enable ran and on_disable has not yet
    bool started_ = false;
    bool start_queued_ = false;
    bool removed_ = false;
    bool removal_hooks_ran_ = false;  // on_disable / on_removed of a removal ran
};

template <class T> T* SceneObject::get_component() const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && !c->removed_) return t;
    return nullptr;
}

template <class T> void SceneObject::get_components(std::vector<T*>& out) const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && !c->removed_) out.push_back(t);
}

template <class T> T* SceneObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (SceneObject* child : transform_.children())
        if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    get_components(out);
    for (SceneObject* child : transform_.children()) child->get_components_in_children(out, include_inactive);
}

template <class T> T* SceneObject::get_component_in_parent() const {
    for (const SceneObject* o = this; o; o = o->transform_.parent())
        if (T* t = o->get_component<T>()) return t;
    return nullptr;
}

}  // namespace engine
