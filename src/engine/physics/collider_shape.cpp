/*
 * Turns shape descriptions into Bullet collision shapes and keeps alive the arrays those shapes
 * point into. build_shape() picks the builder for the kind held; a builder checks its input first
 * and returns null with a reason when it can't be used. Terrain can be edited afterwards: heights
 * are rewritten in place, so the shape's pointer to them stays good, and then the data derived
 * from them is refreshed.
 */
#include "engine/physics/collider_shape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/mesh.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/editable_terrain_shape.h"

namespace engine {
namespace {

constexpr float kMinExtent = 1e-4f;
constexpr btScalar kBoxMargin = 0.04f;
constexpr btScalar kHullMargin = 0.01f;

std::unique_ptr<ColliderShape> fail(std::string& error, const char* why) {
    error = why;
    return nullptr;
}

// Negative sizes count as positive and zero becomes 0.0001, so no shape is flat. Callers have
// already turned away NaN.
float extent(float v) { return std::max(std::fabs(v), kMinExtent); }

// Takes ownership of the raw shape; the centre goes into the offset, as the Bullet shape itself is
// built around its origin.
std::unique_ptr<ColliderShape> with_shape(btCollisionShape* shape, Vec3 center) {
    auto out = std::make_unique<ColliderShape>();
    out->shape.reset(shape);
    out->offset.setOrigin(to_bt(center));
    return out;
}

std::unique_ptr<ColliderShape> build(const BoxShape& box, std::string& error) {
    if (!finite(box.size) || !finite(box.center)) return fail(error, "box size or centre is not finite");
    const btVector3 half(extent(box.size.x) * 0.5f, extent(box.size.y) * 0.5f, extent(box.size.z) * 0.5f);
    // A box 0.02 thick has a half extent of 0.01, so its margin is 0.005 instead of 0.04.
    auto* shape = new btBoxShape(half);
    // The margin sits inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.5f));
    return with_shape(shape, box.center);
}

std::unique_ptr<ColliderShape> build(const SphereShape& sphere, std::string& error) {
    if (!finite(sphere.radius) || !finite(sphere.center)) return fail(error, "sphere radius or centre is not finite");
    return with_shape(new btSphereShape(extent(sphere.radius)), sphere.center);
}

std::unique_ptr<ColliderShape> build(const CapsuleShape& capsule, std::string& error) {
    if (!finite(capsule.radius) || !finite(capsule.height) || !finite(capsule.center))
        return fail(error, "capsule size or centre is not finite");
    const float radius = extent(capsule.radius);
    // Our height is the total, Bullet's is the part between the round ends: height 2 with radius
    // 0.5 gives 1. A height below the diameter gives zero, which is a sphere.
    const float cylinder = std::max(std::fabs(capsule.height) - 2.0f * radius, 0.0f);
    btCollisionShape* shape = nullptr;
    switch (capsule.direction) {
        case Axis::X: shape = new btCapsuleShapeX(radius, cylinder); break;
        case Axis::Y: shape = new btCapsuleShape(radius, cylinder); break;
        case Axis::Z: shape = new btCapsuleShapeZ(radius, cylinder); break;
    }
    return with_shape(shape, capsule.center);
}

std::unique_ptr<ColliderShape> build(const MeshShape& desc, std::string& error) {
    if (!desc.mesh) return fail(error, "mesh collider has no mesh");
    const Mesh& mesh = *desc.mesh;
    if (!finite(desc.scale)) return fail(error, "mesh scale is not finite");
    if (mesh.vertices.empty()) return fail(error, "mesh has no vertices");
    // Bullet counts in int, and the limit on vertices leaves room for three coordinates each.
    if (mesh.vertices.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 3) ||
        mesh.triangles.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return fail(error, "mesh is too large");
    for (const Vec3& v : mesh.vertices)
        if (!finite(v)) return fail(error, "mesh has a vertex that is not finite");

    auto out = std::make_unique<ColliderShape>();
    out->mesh_convex = desc.convex;
    out->mesh_scale = desc.scale;
    out->mesh_version = mesh.version;
    if (desc.convex) {
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounds, which are then worked out once after the last point.
        // Triangles play no part in a hull, so they are checked further down.
        for (const Vec3& v : mesh.vertices) hull->addPoint(to_bt(v * desc.scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        out->shape.reset(hull);
        return out;
    }

    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0)
        return fail(error, "mesh triangle list is empty or not a multiple of three");
    const size_t vertex_count = mesh.vertices.size();
    // Bullet reads vertices through these indices without checking them, so a bad one would read
    // outside the array.
    for (uint32_t index : mesh.triangles)
        if (index >= vertex_count) return fail(error, "mesh triangle index is out of range");
    out->vertices.reserve(vertex_count * 3);
    for (const Vec3& v : mesh.vertices) {
        const Vec3 s = v * desc.scale;
        out->vertices.insert(out->vertices.end(), {s.x, s.y, s.z});
    }
    out->indices.assign(mesh.triangles.begin(), mesh.triangles.end());
    // The array stores pointers into both vectors and copies nothing, so neither may be resized or
    // replaced while the shape is in use.
    out->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out->indices.size() / 3), out->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertex_count), out->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto* shape = new btBvhTriangleMeshShape(out->triangles.get(), true);
    shape->setMargin(kConcaveMargin);
    out->edges = std::make_unique<btTriangleInfoMap>();
    // Also points the shape at the map, which must therefore live as long as the shape uses it.
    btGenerateInternalEdgeInfo(shape, out->edges.get());
    out->shape.reset(shape);
    out->concave = true;
    return out;
}

// Writes over the existing samples, so the destination must already have the right size. With a
// scale of 20, 0.5 becomes 10, 1.5 is held to 20 and NaN becomes 0.
void copy_heights(ColliderShape& out, std::span<const float> heights) {
    for (size_t i = 0; i < heights.size(); ++i) {
        const float h = heights[i];
        out.heights[i] = (finite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f) * out.height_scale;
    }
}

std::unique_ptr<ColliderShape> build(const TerrainShape& terrain, std::string& error) {
    const int res = terrain.resolution;
    if (res < 2 || res > 8193) return fail(error, "terrain resolution must be 2..8193");
    if (terrain.heights.size() != static_cast<size_t>(res) * static_cast<size_t>(res))
        return fail(error, "terrain heights must be resolution squared");
    if (!finite(terrain.size)) return fail(error, "terrain size is not finite");

    auto out = std::make_unique<ColliderShape>();
    out->resolution = res;
    out->height_scale = extent(terrain.size.y);
    out->heights.resize(terrain.heights.size());
    copy_heights(*out, terrain.heights);
    // The height range given is the full 0 to height_scale, not that of the samples. Samples are
    // clamped to it, so later edits stay within the bounds and the offset below still fits.
    auto* shape = new EditableTerrainShape(res, res, out->heights.data(), 0.0f, out->height_scale, 1, false);
    const float cells = static_cast<float>(res - 1);
    const Vec3 size(extent(terrain.size.x), out->height_scale, extent(terrain.size.z));
    // Samples lie one unit apart before scaling: 513 of them across 1024 make 512 cells of 2 each.
    // Y stays at 1 because the heights are already scaled.
    shape->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    shape->setMargin(kConcaveMargin);
    shape->buildAccelerator();
    out->edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape, out->edges.get());
    out->shape.reset(shape);
    // Bullet centres a height field on its bounds; our corner is at the pose. Sunk by
    // the margin, so bodies rest on the heights themselves.
    out->offset.setOrigin(to_bt(size * 0.5f - Vec3(0.0f, kConcaveMargin, 0.0f)));
    out->concave = true;
    return out;
}

}  // namespace

// The leading number keeps kinds apart whose sizes happen to match. Sizes go in as given, so a box
// of -2 and one of 2 have different keys though they build alike.
ShapeKey reuse_key(const ShapeDesc& desc) {
    if (const auto* b = std::get_if<BoxShape>(&desc))
        return {1, b->size.x, b->size.y, b->size.z, b->center.x, b->center.y, b->center.z, 0};
    if (const auto* s = std::get_if<SphereShape>(&desc)) return {2, s->radius, s->center.x, s->center.y, s->center.z};
    if (const auto* c = std::get_if<CapsuleShape>(&desc))
        return {3, c->radius, c->height, static_cast<float>(c->direction), c->center.x, c->center.y, c->center.z, 0};
    return {};
}

std::unique_ptr<ColliderShape> build_shape(const ShapeDesc& desc, std::string& error) {
    return std::visit([&](const auto& shape) { return build(shape, error); }, desc);
}

bool update_terrain_heights(ColliderShape& shape, std::span<const float> heights) {
    // Resolution is zero unless the terrain builder set it, which is what makes the cast below
    // valid.
    if (shape.resolution < 2 || heights.size() != shape.heights.size()) return false;
    copy_heights(shape, heights);
    auto* terrain = static_cast<btHeightfieldTerrainShape*>(shape.shape.get());
    terrain->buildAccelerator();
    auto edges = std::make_unique<btTriangleInfoMap>();
    // Bullet keeps a map the shape already has (and fills nothing): unhook the old one first.
    terrain->setTriangleInfoMap(nullptr);
    btGenerateInternalEdgeInfo(terrain, edges.get());  // points the shape at the new map
    // Frees the old map, so it has to come after the shape has been pointed at the new one.
    shape.edges = std::move(edges);
    return true;
}

// The heights are those of the whole terrain, not a cut-out. The rect is clamped first: with 513
// samples, -5 to 600 becomes 0 to 513, and an end before its start leaves nothing to copy.
bool update_terrain_region(ColliderShape& shape, std::span<const float> heights, int x0, int z0, int x1, int z1) {
    const int res = shape.resolution;
    if (res < 2 || heights.size() != shape.heights.size()) return false;
    x0 = std::clamp(x0, 0, res), x1 = std::clamp(x1, x0, res);
    z0 = std::clamp(z0, 0, res), z1 = std::clamp(z1, z0, res);
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
            const size_t i = static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x);
            const float h = heights[i];
            shape.heights[i] = (finite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f) * shape.height_scale;
        }
    static_cast<EditableTerrainShape*>(shape.shape.get())->refresh_region({x0, z0, x1, z1});
    return true;
}

// The triangle may be on either side of the contact, and Bullet's helper wants it first, with its
// own part and index.
bool adjust_internal_edge_contact(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int part0, int index0,
                                  const btCollisionObjectWrapper* w1, int part1, int index1) {
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, w1, w0, part1, index1);
    else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, w0, w1, part0, index0);
    return false;
}

// Half the shortest side of the bounding box: a box of 2 by 1 by 4 gives 0.5.
float inner_radius(const btCollisionShape& shape) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    return half[half.minAxis()];
}

}  // namespace engine
