/*
 * Keeps a tree of scene transforms and answers pose questions about it. Local position, rotation
 * and scale are what is stored; world setters convert their argument into the parent's space and
 * end in the local setters, which mark the subtree stale. Reading local_to_world rebuilds a stale
 * matrix, ancestors first, and caches it, while world rotation and scale are multiplied up the
 * parent chain without the matrix. Re-parenting edits both sides of the link before the world is
 * told.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}
SceneObject::~SceneObject() = default;

// Name and tag changes are handed to the world instead of being written to the fields here.
void SceneObject::set_name(std::string name) { world_.rename(*this, std::move(name)); }
void SceneObject::set_tag(std::string tag) { world_.retag(*this, std::move(tag)); }
// Out-of-range layers are clamped, not refused: 40 becomes 31 and -1 becomes 0.
void SceneObject::set_layer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// ---------------------------------------------------------------- Transform

void Transform::mark_dirty() {
    // Stops at a node that is already dirty. This relies on everything below a dirty node being
    // dirty too, which holds because reading a child's matrix cleans its ancestors first.
    if (dirty_) return;
    dirty_ = true;
    for (SceneObject* c : children_) c->transform_.mark_dirty();
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    dirty_ = false;  // force the walk: children may be clean
    mark_dirty();
}
void Transform::set_local_rotation(Quat q) {
    local_rotation_ = normalise(q);
    dirty_ = false;
    mark_dirty();
}
void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    dirty_ = false;
    mark_dirty();
}
Vec3 Transform::local_euler_angles() const { return to_euler(local_rotation_); }
void Transform::set_local_euler_angles(Vec3 degrees) { set_local_rotation(euler(degrees)); }

const Mat4& Transform::local_to_world() const {
    if (dirty_) {
        Mat4 local = trs(local_position_, local_rotation_, local_scale_);
        world_ = parent_ ? parent_->transform_.local_to_world() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

Vec3 Transform::position() const { return Vec3(local_to_world()[3]); }

// Multiplies local rotations from the root down to this object. Scale never enters, so a scaled
// parent cannot distort the result.
Quat Transform::rotation() const {
    Quat q = local_rotation_;
    for (SceneObject* p = parent_; p; p = p->transform_.parent_) q = p->transform_.local_rotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate below a rotated
// parent with uneven scale.
Vec3 Transform::lossy_scale() const {
    Vec3 s = local_scale_;
    for (SceneObject* p = parent_; p; p = p->transform_.parent_) s *= p->transform_.local_scale_;
    return s;
}

void Transform::set_position(Vec3 p) {
    // The parent's full matrix is undone, scale included: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 becomes local x = 2.
    if (parent_) set_local_position(parent_->transform_.inverse_transform_point(p));
    else set_local_position(p);
}

void Transform::set_rotation(Quat q) {
    if (parent_) set_local_rotation(inverse(parent_->transform_.rotation()) * q);
    else set_local_rotation(q);
}

void Transform::set_position_and_rotation(Vec3 p, Quat q) {
    set_position(p);
    set_rotation(q);
}

Vec3 Transform::euler_angles() const { return to_euler(rotation()); }
void Transform::set_euler_angles(Vec3 degrees) { set_rotation(euler(degrees)); }
Vec3 Transform::forward() const { return engine::forward(rotation()); }
Vec3 Transform::right() const { return engine::right(rotation()); }
Vec3 Transform::up() const { return engine::up(rotation()); }

void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::Self) delta = rotation() * delta;
    set_position(position() + delta);
}

void Transform::rotate(Vec3 euler_degrees, Space space) {
    Quat r = euler(euler_degrees);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left to turn about the world's axes.
    if (space == Space::Self) set_local_rotation(local_rotation_ * r);
    else set_rotation(r * rotation());
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat r = angle_axis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same rotation. Half a turn
    // about y around the origin takes (1, 0, 0) to (-1, 0, 0).
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(Vec3 target, Vec3 world_up) {
    Vec3 dir = target - position();
    // A target within about 1e-6 of the object gives no usable direction, so the rotation stays as
    // it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    set_rotation(look(dir, world_up));
}

Vec3 Transform::transform_point(Vec3 p) const { return Vec3(local_to_world() * Vec4(p, 1.0f)); }
Vec3 Transform::inverse_transform_point(Vec3 p) const { return Vec3(world_to_local() * Vec4(p, 1.0f)); }
// Directions are only rotated, so they keep their length whatever the scale; points go through the
// full matrix.
Vec3 Transform::transform_direction(Vec3 d) const { return rotation() * d; }
Vec3 Transform::inverse_transform_direction(Vec3 d) const { return inverse(rotation()) * d; }

void Transform::set_parent(SceneObject* parent, bool keep_world_pose) {
    // Refuses the object itself and its own descendants, which would close a loop and make the
    // parent walks endless. An unchanged parent returns here too, without notifying the world.
    if (parent == parent_ || parent == &owner_ || (parent && parent->transform_.is_child_of(&owner_))) return;
    // The world pose must be read before the links change, since it is derived from the old parent
    // chain.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossy_scale();
    SceneObject* old = parent_;
    if (old) std::erase(old->transform_.children_, &owner_);
    parent_ = parent;
    if (parent) parent->transform_.children_.push_back(&owner_);
    dirty_ = false;
    mark_dirty();
    if (keep_world_pose) {
        set_position(pos);
        set_rotation(rot);
        if (parent) {
            Vec3 ps = parent->transform_.lossy_scale();
            // World scale 2 under a parent of scale 4 becomes local 0.5. On an axis where the
            // parent's scale is 0 the world value is used as the local one.
            auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
            set_local_scale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
        } else {
            set_local_scale(scale);
        }
    }
    owner_.world_.parent_changed(owner_, old);
}

// Each step looks only at direct children and takes the first of that name, without trying a later
// namesake if the rest of the path fails. An empty path returns this object.
SceneObject* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = &next->transform_;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return &at->owner_;
}

SceneObject* Transform::root() const {
    SceneObject* o = &owner_;
    while (o->transform_.parent_) o = o->transform_.parent_;
    return o;
}

bool Transform::is_child_of(const SceneObject* ancestor) const {
    // Starts at the parent, so an object is not its own child, and a null ancestor gives false.
    for (SceneObject* p = parent_; p; p = p->transform_.parent_)
        if (p == ancestor) return true;
    return false;
}

}  // namespace engine
