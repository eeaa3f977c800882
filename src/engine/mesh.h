#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math_types.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void encapsulate(Vec3 point);
};

// Triangle mesh data: what colliders, navigation and the renderer share.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;  // three indices a triangle
    Bounds bounds;
    uint32_t version = 0;  // raised by every change, so colliders and GPU copies rebuild

    void recalculate_normals();
    void recalculate_bounds();
    void changed() { ++version; }
};

// Triangles wind clockwise seen from their front: the face normal is
// cross(b - a, c - a) in our left-handed frame.

// One mesh placed in the world for combine().
struct MeshInstance {
    const Mesh* mesh = nullptr;  // null entries are skipped
    Mat4 transform{1.0f};
};

// Area-weighted smooth normals of indexed triangles; out-of-range indices are skipped and a
// vertex that no triangle touches gets (0, 1, 0).
std::vector<Vec3> smooth_normals(std::span<const Vec3> vertices, std::span<const uint32_t> triangles);
// The same into `normals` (its room reused).
void smooth_normals(std::span<const Vec3> vertices, std::span<const uint32_t> triangles, std::vector<Vec3>& normals);

// All instances merged into one mesh in the transforms' space. Normals go through the inverse
// transpose; a mirroring transform flips the winding so faces stay front-facing. A part without
// normals gets its smooth normals, one without uvs gets (0, 0).
Mesh combine(std::span<const MeshInstance> instances);

// Moves the mesh by a transform in place (same rules as combine), then updates its bounds.
void transform_mesh(Mesh& mesh, const Mat4& transform);

}  // namespace engine
