/*
 * Models a scene as a tree of named objects, each holding its Transform by value while the
 * transform refers back to its owner. Parents, children and components are plain pointers, and
 * destroying an object neither unlinks nor deletes what they point at. Pose accessors with "local"
 * in their name are relative to the parent; the other pose accessors work in world space. World
 * and SceneLoader are friends and can write the private state directly, so the rules kept by the
 * public setters bind them as well.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.h"
#include "engine/ref.h"

namespace engine {

class Component;
class SceneObject;
struct TypeInfo;

// Self means the object's own axes, World the scene's. In translate, Self turns the delta by the
// object's rotation but does not scale it.
enum class Space { Self, World };

// Position, rotation and scale relative to the parent; world pose derived and cached.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    Vec3 local_euler_angles() const;
    void set_local_euler_angles(Vec3 degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    Vec3 euler_angles() const;
    void set_euler_angles(Vec3 degrees);
    void set_position_and_rotation(Vec3 p, Quat q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 euler_degrees, Space space = Space::Self);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    void look_at(Vec3 target, Vec3 world_up = {0, 1, 0});

    // Returns the cache itself, not a copy. Its contents change when the matrix is rebuilt after a
    // move, so copy it to keep an old pose.
    const Mat4& local_to_world() const;
    Mat4 world_to_local() const;
    Vec3 transform_point(Vec3 p) const;
    Vec3 inverse_transform_point(Vec3 p) const;
    Vec3 transform_direction(Vec3 d) const;
    Vec3 inverse_transform_direction(Vec3 d) const;

    SceneObject* parent() const { return parent_; }
    // Keeps the world pose by default, as re-parenting in a scene does.
    void set_parent(SceneObject* parent, bool keep_world_pose = true);
    // A live view of the list: re-parenting a child while looping over it changes the vector
    // underneath, so loop over a copy in that case.
    const std::vector<SceneObject*>& children() const { return children_; }
    size_t child_count() const { return children_.size(); }
    // Null when the index is past the end.
    SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Finds a descendant by a path of names separated by '/'.
    SceneObject* find(std::string_view path) const;
    SceneObject& object() const { return owner_; }
    SceneObject* root() const;
    bool is_child_of(const SceneObject* ancestor) const;

private:
    friend class World;
    friend class SceneLoader;
    void mark_dirty();
    // Bound for life, which is one reason the owning object can be neither copied nor moved.
    SceneObject& owner_;
    // Null for a root object.
    SceneObject* parent_ = nullptr;
    // set_parent appends new children and removal keeps the order of the rest, so lookups by first
    // match depend on this order.
    std::vector<SceneObject*> children_;
    Vec3 local_position_{0.0f};
    // The real part comes first, so this is the identity rotation.
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1.0f};
    // Meaningful only while dirty_ is false. Both are mutable because const reads such as
    // position() refresh the matrix on demand, so a const call can still write.
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
};

// A thing in a scene: name, one tag, a layer, an active flag, a transform and components.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    // Children and the transform hold the address of this object, so a copy would leave them
    // pointing at the original.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    // The object's own switch, held apart from the state in the hierarchy: a newly constructed
    // object reads true here and false in active_in_hierarchy.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }
    bool is_template() const { return is_template_; }
    bool is_persistent() const { return persistent_; }
    bool removal_pending() const { return removal_pending_; }
    uint64_t creation_order() const { return seq_; }

    const std::vector<Component*>& components() const { return components_; }
    template <class T> T* get_component() const;
    template <class T> void get_components(std::vector<T*>& out) const;
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    template <class T> void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;
    template <class T> T* get_component_in_parent() const;
    template <class T> T* add_component();
    Component* add_component(const TypeInfo& type);
    Component* get_component(const TypeInfo& type) const;

    Handle handle() const { return handle_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    World& world_;
    std::string name_;
    // A new object has this tag rather than an empty one, so compare_tag("") is false for it.
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool is_template_ = false;
    bool persistent_ = false;
    bool removal_pending_ = false;
    bool in_world_ = false;  // registered in the indexes (false while staged by a loader)
    Transform transform_;
    std::vector<Component*> components_;
    Handle handle_;
    uint64_t seq_ = 0;
};

}  // namespace engine
