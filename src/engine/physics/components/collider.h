#pragma once
// 3D collider components. A collider joins the nearest enabled Rigidbody on its object or
// up its parents; without one it is static and follows its object when code moves it.
// Sizes are multiplied by the object's world scale; the object's layer is the collider's.
// Changed fields take effect at the next physics step.
#include <memory>
#include <string>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld3D;
class Physics3DSystem;
class Rigidbody;
class Terrain;

class Collider : public Component {
public:
    bool is_trigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    void on_enable();
    void on_disable();

    // The nearest enabled Rigidbody on this object or up its parents (null: static).
    // Found again only when bodies come or go or the parents on the way change.
    Rigidbody* attached_rigidbody() const;
    // World bounds as the physics world has them; empty before the first step.
    Bounds bounds() const;
    ColliderId physics_id() const { return id_; }

    template <class T>
    static void describe_common(Describe<T>& d) {
        d.field("is_trigger", &Collider::is_trigger)
            .field("friction", &Collider::friction)
            .field("bounciness", &Collider::bounciness);
    }

protected:
    // The shape at the object's unsigned world scale, and its centre in the object's own
    // space. False while there is nothing to build (a mesh not set yet).
    virtual bool shape(Vec3 scale, ShapeDesc& out, Vec3& center) const = 0;
    // Each step after the build check: pushes data that changes in place (meshes, heights).
    virtual void refresh(PhysicsWorld3D&, ColliderId) {}
    // Right after a new collider was made from shape().
    virtual void built() {}
    // False for colliders that keep their own physics object (the character controller).
    virtual bool built_by_system() const { return true; }

private:
    friend class Physics3DSystem;
    ColliderId id_;
    BodyId body_;              // the body it is on; empty when static
    bool attempted_ = false;   // built_ holds the last build asked for (even one refused)
    ColliderDesc built_;
    Vec3 synced_position_{0.0f};  // static: the pose last pushed
    Quat synced_rotation_{1.0f, 0.0f, 0.0f, 0.0f};

    // The last attached_rigidbody() answer, valid while the system's body version holds
    // and the walk from this object up passes the same objects.
    struct RigidbodyCache {
        static constexpr int kDepth = 8;  // deeper walks are not cached
        uint64_t version = 0;             // 0: nothing cached
        Rigidbody* body = nullptr;
        const SceneObject* walk[kDepth] = {};  // this object up to the body's (or the root)
        int length = 0;
    };
    mutable RigidbodyCache rigidbody_cache_;
    bool cached_walk_holds() const;
};

class BoxCollider : public Collider {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    static void describe(Describe<BoxCollider>& d);

protected:
    bool shape(Vec3 scale, ShapeDesc& out, Vec3& center) const override;
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    static void describe(Describe<SphereCollider>& d);

protected:
    bool shape(Vec3 scale, ShapeDesc& out, Vec3& center) const override;
};

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    Axis direction = Axis::Y;
    static void describe(Describe<CapsuleCollider>& d);

protected:
    bool shape(Vec3 scale, ShapeDesc& out, Vec3& center) const override;
};

// A mesh by primitive name ("box", "sphere", "cylinder", "capsule", "cone", "plane",
// "quad"), or one handed over by code (a renderer's mesh), which wins over the name.
// Rebuilt when the mesh's version changes.
class MeshCollider : public Collider {
public:
    std::string mesh;
    bool convex = false;

    void set_mesh(std::shared_ptr<const Mesh> shared);
    const Mesh* current_mesh() const;
    static void describe(Describe<MeshCollider>& d);

protected:
    bool shape(Vec3 scale, ShapeDesc& out, Vec3& center) const override;
    void refresh(PhysicsWorld3D& physics, ColliderId id) override;

private:
    std::shared_ptr<const Mesh> shared_;
    mutable std::unique_ptr<Mesh> primitive_;  // made from `mesh` when first needed
    mutable std::string primitive_name_;
};

// The height field of the Terrain on the same object; follows its edits.
class TerrainCollider : public Collider {
public:
    static void describe(Describe<TerrainCollider>& d);

protected:
    bool shape(Vec3 scale, ShapeDesc& out, Vec3& center) const override;
    void refresh(PhysicsWorld3D& physics, ColliderId id) override;
    void built() override;

private:
    Terrain* terrain() const;
    uint32_t synced_version_ = 0;
};

}  // namespace engine
