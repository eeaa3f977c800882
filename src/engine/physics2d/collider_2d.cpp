/*
 * Registers enabled 2D colliders with the world's Physics2DSystem and turns their fields into
 * shape definitions for it. The system passes each shapes override a frame leading from the
 * collider's object to the body, and the override appends its definitions to the list. Friction,
 * density, layer and the like are left for the caller to fill in.
 */
#include "engine/physics2d/collider_2d.h"

#include <algorithm>

#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/world.h"

namespace engine {

Vec2 ShapeFrame2D::point(Vec2 p) const {
    if (identity) return body_scale * p;
    const Vec4 q = local * Vec4(p.x, p.y, 0.0f, 1.0f);
    return body_scale * Vec2(q.x, q.y);
}

Rigidbody2D* Collider2D::attached_rigidbody() const {
    for (const SceneObject* o = &object(); o; o = o->transform().parent())
        if (auto* rb = o->get_component<Rigidbody2D>(); rb && rb->is_active_and_enabled()) return rb;
    return nullptr;
}

void Collider2D::on_enable() {
    if (auto* s = world().service<Physics2DSystem>()) s->add_collider(*this);
}

void Collider2D::on_disable() {
    if (auto* s = world().service<Physics2DSystem>()) s->remove_collider(*this);
}

void CircleCollider2D::describe(Describe<CircleCollider2D>& d) {
    describe_common(d);
    d.field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::shapes(const ShapeFrame2D& f, std::vector<ColliderDef2D>& out) const {
    // A scaled circle stays a circle, so the larger axis decides: radius 0.5 at scale (2, 3)
    // becomes 1.5.
    out.push_back(ColliderDef2D::circle(radius * std::max(f.size_scale.x, f.size_scale.y), f.point(offset)));
}

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) {
    describe_common(d);
    d.field("size", &BoxCollider2D::size);
}

void BoxCollider2D::shapes(const ShapeFrame2D& f, std::vector<ColliderDef2D>& out) const {
    out.push_back(ColliderDef2D::box(size * f.size_scale, f.point(offset), f.angle));
}

void EdgeCollider2D::describe(Describe<EdgeCollider2D>& d) {
    describe_common(d);
    d.field("points", &EdgeCollider2D::points);
}

void EdgeCollider2D::shapes(const ShapeFrame2D& f, std::vector<ColliderDef2D>& out) const {
    // Starting at 1 means that an empty list or a single point adds nothing, while four points
    // give three edges.
    for (size_t i = 1; i < points.size(); ++i)
        out.push_back(ColliderDef2D::edge(f.point(points[i - 1] + offset), f.point(points[i] + offset)));
}

}  // namespace engine
