#pragma once
// 2D collider components. A collider moves with the nearest enabled Rigidbody2D on its
// object or up its parents; without one it gets a static body of its own that follows
// its object when code moves it. Sizes are multiplied by the object's world scale.
// Changed fields take effect at the next physics step.
#include <vector>

#include "engine/describe.h"
#include "engine/physics2d/physics_world_2d.h"

namespace engine {

class Rigidbody2D;
class Physics2DSystem;

// Maps a collider's local points into the space of the body it is attached to.
struct ShapeFrame2D {
    bool identity = true;  // the collider sits on the body's own object
    Mat4 local{1.0f};      // collider object's local space into the body object's
    Vec2 body_scale{1.0f};
    Vec2 size_scale{1.0f};  // the collider object's world scale, unsigned
    float angle = 0.0f;     // the collider object's turn against the body, degrees

    Vec2 point(Vec2 p) const;
};

class Collider2D : public Component {
public:
    bool is_trigger = false;
    Vec2 offset{0.0f};
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    void on_enable();
    void on_disable();

    // The nearest enabled Rigidbody2D on this object or up its parents (null: the
    // collider is static, on a body of its own).
    Rigidbody2D* attached_rigidbody() const;

    template <class T>
    static void describe_common(Describe<T>& d) {
        d.field("is_trigger", &Collider2D::is_trigger)
            .field("offset", &Collider2D::offset)
            .field("friction", &Collider2D::friction)
            .field("bounciness", &Collider2D::bounciness)
            .field("density", &Collider2D::density);
    }

protected:
    // Appends this collider's shapes in body space; the common fields are filled in later.
    virtual void shapes(const ShapeFrame2D& frame, std::vector<ColliderDef2D>& out) const = 0;

private:
    friend class Physics2DSystem;
    BodyId2D body_;                      // the body its fixtures are on
    BodyId2D own_body_;                  // its static body, when no Rigidbody2D carries it
    Vec2 synced_position_{0.0f};         // own body's pose as last pushed
    float synced_angle_ = 0.0f;
    Rigidbody2D* owner_ = nullptr;       // set and cleared within one step
    std::vector<ColliderId2D> ids_;
    std::vector<ColliderDef2D> built_, wanted_;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void describe(Describe<CircleCollider2D>& d);

protected:
    void shapes(const ShapeFrame2D& frame, std::vector<ColliderDef2D>& out) const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f};
    static void describe(Describe<BoxCollider2D>& d);

protected:
    void shapes(const ShapeFrame2D& frame, std::vector<ColliderDef2D>& out) const override;
};

// A chain of segments: points[0]-points[1], points[1]-points[2], ...
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{Vec2(-0.5f, 0.0f), Vec2(0.5f, 0.0f)};
    static void describe(Describe<EdgeCollider2D>& d);

protected:
    void shapes(const ShapeFrame2D& frame, std::vector<ColliderDef2D>& out) const override;
};

}  // namespace engine
