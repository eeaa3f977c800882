#pragma once
// Bullet shapes built from our shape descriptions, with the data they point into.
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/physics_types.h"

class btHeightfieldTerrainShape;

namespace engine {

// Triangles with no margin let boxes jitter on them and never sleep; with it, bodies
// rest this far out from the triangles (terrain is sunk by it to make up).
inline constexpr btScalar kConcaveMargin = 0.04f;

struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();  // shape origin within the collider
    bool concave = false;  // triangle mesh or terrain: never part of a body's compound
    std::array<float, 8> reuse_key{};  // a box, sphere or capsule: what it was made from

    // Meshes: what the shape was made from, to rebuild on a new version.
    bool mesh_convex = false;
    Vec3 mesh_scale{1.0f};
    uint32_t mesh_version = 0;
    std::vector<btScalar> vertices;  // triangle meshes point into these
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    // Triangle edges shared with a neighbour, so contacts there keep the face normal.
    std::unique_ptr<btTriangleInfoMap> edges;

    // Terrain: heights already scaled, which the shape points into.
    std::vector<float> heights;
    int resolution = 0;
    float height_scale = 0.0f;
};

// A box, sphere or capsule as numbers (kind first, then its sizes): a removed collider's
// shape serves the next collider with the same key. Meshes and terrain have none (all 0).
using ShapeKey = std::array<float, 8>;
ShapeKey reuse_key(const ShapeDesc& desc);

// Null, with `error` set, when the description can't make a shape.
std::unique_ptr<ColliderShape> build_shape(const ShapeDesc& desc, std::string& error);
// Copies new 0..1 heights into a terrain shape; false when the shape isn't a terrain
// of that many samples.
bool update_terrain_heights(ColliderShape& shape, std::span<const float> heights);
// The same for the samples x in [x0, x1), z in [z0, z1) only: cost by the rect, not the terrain.
bool update_terrain_region(ColliderShape& shape, std::span<const float> heights, int x0, int z0, int x1, int z1);
// Smooths contacts on the inner edges of triangle meshes and terrain: Bullet calls it
// for objects flagged CF_CUSTOM_MATERIAL_CALLBACK.
bool adjust_internal_edge_contact(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int part0, int index0,
                                  const btCollisionObjectWrapper* w1, int part1, int index1);

// Radius of a sphere that fits inside the shape, for swept collision.
float inner_radius(const btCollisionShape& shape);

}  // namespace engine
