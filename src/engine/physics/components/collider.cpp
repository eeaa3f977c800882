/*
 * Supplies the collider components' side of 3D physics: each turns its fields and the object's
 * scale into a shape description that Physics3DSystem builds. Enabling a collider only registers
 * it with the system. At each step the system asks for attached_rigidbody() and shape(), calls
 * built() after a successful build, then refresh() for data that changes in place. The search for
 * the body is cached against the system's body version and the chain of parents, because it runs
 * for each collider at each step.
 */
#include "engine/physics/components/collider.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/mesh_primitives.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/terrain/terrain_component.h"
#include "engine/world.h"

namespace engine {
namespace {

float largest(float a, float b) { return std::max(a, b); }

// The scale across a capsule's axis and along it.
Vec2 capsule_scale(Vec3 s, Axis axis) {
    // A capsule's cross-section stays round, so the larger of the two crosswise scales wins. Scale
    // (2, 3, 4) gives {4, 2} along X, {3, 4} along Z and {4, 3} along Y.
    switch (axis) {
        case Axis::X: return {largest(s.y, s.z), s.x};
        case Axis::Z: return {largest(s.x, s.y), s.z};
        default: return {largest(s.x, s.z), s.y};
    }
}

// Names match exactly, case included; any other name gives null, which current_mesh() reports.
std::unique_ptr<Mesh> make_primitive(const std::string& name) {
    Mesh m;
    if (name == "box") m = make_box();
    else if (name == "sphere") m = make_sphere();
    else if (name == "cylinder") m = make_cylinder();
    else if (name == "capsule") m = make_capsule();
    else if (name == "cone") m = make_cone();
    else if (name == "plane") m = make_plane();
    else if (name == "quad") m = make_quad();
    else return nullptr;
    return std::make_unique<Mesh>(std::move(m));
}

}  // namespace

// Compares addresses only and never follows a stored pointer, since a recorded object may be gone.
// If the chain is now shorter, o becomes null, differs from the recorded entry and ends the loop
// before it is dereferenced.
bool Collider::cached_walk_holds() const {
    const RigidbodyCache& c = rigidbody_cache_;
    const SceneObject* o = &object();
    for (int i = 0; i < c.length; ++i, o = o->transform().parent())
        if (o != c.walk[i]) return false;
    // Parents above a found body don't matter. With no body, a root that has since gained a parent
    // leaves o non-null here and forces a new search.
    return c.body || !o;  // without a body the walk ended at the root
}

Rigidbody* Collider::attached_rigidbody() const {
    const auto* system = world().service<Physics3DSystem>();
    // The system counts from 1, so 0 means there is no system, and nothing is then taken from the
    // cache.
    const uint64_t version = system ? system->body_version() : 0;
    RigidbodyCache& cache = rigidbody_cache_;
    if (version != 0 && cache.version == version && cached_walk_holds()) return cache.body;
    cache = {};
    Rigidbody* found = nullptr;
    for (const SceneObject* o = &object(); o; o = o->transform().parent()) {
        if (cache.length < RigidbodyCache::kDepth) cache.walk[cache.length] = o;
        // Counts on past kDepth although storing stops there, so the check below can tell a
        // complete walk from a cut one. A body on the eighth object gives 8 and is cached; on the
        // ninth it gives 9 and is searched for at each call.
        ++cache.length;
        if (auto* rb = o->get_component<Rigidbody>(); rb && rb->is_active_and_enabled()) {
            found = rb;
            break;
        }
    }
    if (cache.length <= RigidbodyCache::kDepth) {
        cache.version = version;
        cache.body = found;
    } else {
        cache = {};
    }
    return found;
}

Bounds Collider::bounds() const {
    auto* s = world().service<Physics3DSystem>();
    return s ? s->physics().collider_bounds(id_) : Bounds{};
}

void Collider::on_enable() {
    // Without a system nothing is registered; the system's constructor picks up enabled colliders
    // later.
    if (auto* s = world().service<Physics3DSystem>()) s->add_collider(*this);
}

void Collider::on_disable() {
    if (auto* s = world().service<Physics3DSystem>()) s->remove_collider(*this);
}

// ---- shapes ------------------------------------------------------------------------

void BoxCollider::describe(Describe<BoxCollider>& d) {
    describe_common(d);
    d.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

bool BoxCollider::shape(Vec3 scale, ShapeDesc& out, Vec3& c) const {
    // The scale arrives unsigned, so abs() on the size is enough to keep the extents from going
    // negative: size (1, -2, 1) at scale (2, 3, 1) gives (2, 6, 1). The centre goes out separately
    // because plan() works it into the local position.
    out = BoxShape{glm::abs(size) * scale, Vec3(0.0f)};
    c = center;
    return true;
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    describe_common(d);
    d.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

bool SphereCollider::shape(Vec3 scale, ShapeDesc& out, Vec3& c) const {
    // A sphere can't stretch unevenly, so the largest scale wins: radius 0.5 at (1, 3, 2) becomes
    // 1.5.
    out = SphereShape{radius * largest(scale.x, largest(scale.y, scale.z)), Vec3(0.0f)};
    c = center;
    return true;
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    describe_common(d);
    d.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::shape(Vec3 scale, ShapeDesc& out, Vec3& c) const {
    // An axis read from a file may be any int: anything unknown stands upright.
    const Axis axis = direction == Axis::X || direction == Axis::Z ? direction : Axis::Y;
    const Vec2 s = capsule_scale(scale, axis);
    out = CapsuleShape{radius * s.x, height * s.y, axis, Vec3(0.0f)};
    c = center;
    return true;
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    describe_common(d);
    d.field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
}

// Null goes back to the primitive name. A different mesh has another address, which makes the next
// step rebuild the collider.
void MeshCollider::set_mesh(std::shared_ptr<const Mesh> shared) { shared_ = std::move(shared); }

const Mesh* MeshCollider::current_mesh() const {
    if (shared_) return shared_.get();
    if (mesh.empty()) return nullptr;
    // The name is remembered before the mesh is made, so an unknown one is tried once and stays
    // null until the name changes.
    if (primitive_name_ != mesh) {
        primitive_name_ = mesh;
        primitive_ = make_primitive(mesh);
        if (!primitive_) log_once("mesh_collider.unknown." + mesh, LogLevel::Error,
                                  "MeshCollider on '" + name() + "': no primitive mesh named '" + mesh + "'");
    }
    return primitive_.get();
}

bool MeshCollider::shape(Vec3 scale, ShapeDesc& out, Vec3& c) const {
    const Mesh* m = current_mesh();
    if (!m) return false;
    out = MeshShape{m, convex, scale};
    c = Vec3(0.0f);
    return true;
}

void MeshCollider::refresh(PhysicsWorld3D& physics, ColliderId id) {
    if (const Mesh* m = current_mesh()) physics.update_mesh(id, *m);  // a no-op unless its version moved
}

void TerrainCollider::describe(Describe<TerrainCollider>& d) { describe_common(d); }

Terrain* TerrainCollider::terrain() const {
    // A disabled Terrain counts as none: shape() then fails and the system drops the collider
    // until the terrain is back.
    Terrain* t = get_component<Terrain>();
    return t && t->is_active_and_enabled() ? t : nullptr;
}

bool TerrainCollider::shape(Vec3, ShapeDesc& out, Vec3& c) const {
    Terrain* t = terrain();
    if (!t) return false;
    const HeightField& field = t->terrain_data();
    out = TerrainShape{field.resolution(), field.size(), field.heights()};
    c = Vec3(0.0f);
    return true;
}

void TerrainCollider::built() {
    // shape() has just handed over the current heights, so the refresh() that follows in the same
    // sync has nothing to push.
    if (Terrain* t = terrain()) synced_version_ = t->terrain_data().version();
}

void TerrainCollider::refresh(PhysicsWorld3D& physics, ColliderId id) {
    Terrain* t = terrain();
    if (!t) return;
    const HeightField& field = t->terrain_data();
    if (field.version() == synced_version_) return;
    // Must be asked with the old version, before the next line overwrites it, or the edits in
    // between would be lost.
    const FieldChanges changes = field.changes_since(synced_version_);
    synced_version_ = field.version();
    if (changes.whole) physics.update_heights(id, field.heights());
    else if (!changes.heights.empty())
        physics.update_heights(id, field.heights(), changes.heights.x0, changes.heights.z0, changes.heights.x1,
                               changes.heights.z1);
}

}  // namespace engine
