/*
 * Merges, moves and measures indexed triangle meshes. append_transformed() does the shared work:
 * combine() calls it for each non-null instance on one growing mesh, while transform_mesh() runs
 * it into an empty mesh and moves the lists back. Parts whose normal count doesn't match their
 * vertices go through smooth_normals(), which sums face normals at the corners before normalising.
 * Both callers finish with recalculate_bounds(), which refits the box and raises the version.
 */
#include "engine/mesh.h"

#include <glm/glm.hpp>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Normalises, falling back when the vector is too short to have a direction.
Vec3 unit_or(Vec3 v, Vec3 fallback) {
    const float len = glm::length(v);
    // A NaN length fails this comparison too, so it also ends in the fallback.
    return len > 1e-12f ? v / len : fallback;
}

// Appends one mesh placed by a transform to `out`, offsetting its indices.
void append_transformed(Mesh& out, const Mesh& part, const Mat4& transform) {
    const size_t base = out.vertices.size();
    // Checked before anything is appended, so on a throw `out` still holds just the earlier parts.
    if (base + part.vertices.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("combine: more vertices than 32-bit indices can address");

    // Under a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still square to its
    // surface direction (1, -1, 0), which becomes (2, -1, 0).
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;

    const bool has_normals = part.normals.size() == part.vertices.size();
    const std::vector<Vec3> computed =
        has_normals ? std::vector<Vec3>{} : smooth_normals(part.vertices, part.triangles);
    const std::vector<Vec3>& normals = has_normals ? part.normals : computed;
    const bool has_uvs = part.uvs.size() == part.vertices.size();

    for (size_t i = 0; i < part.vertices.size(); ++i) {
        out.vertices.push_back(Vec3(transform * Vec4(part.vertices[i], 1.0f)));
        out.normals.push_back(unit_or(normal_matrix * normals[i], Vec3(0, 1, 0)));
        out.uvs.push_back(has_uvs ? part.uvs[i] : Vec2(0.0f));
    }
    const size_t count = part.vertices.size();
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        uint32_t a = part.triangles[t], b = part.triangles[t + 1], c = part.triangles[t + 2];
        if (a >= count || b >= count || c >= count) continue;  // a broken triangle is dropped
        // Computed normals come from the part's own winding before the transform, so the swap is
        // needed here for faces and normals to agree again.
        if (mirrored) std::swap(b, c);
        const auto offset = static_cast<uint32_t>(base);
        out.triangles.insert(out.triangles.end(), {a + offset, b + offset, c + offset});
    }
}

}  // namespace

void Bounds::encapsulate(Vec3 point) {
    // Both corners are taken before either field is written, because min() and max() read center
    // and extents together. A zero box at the origin given (2, 0, 0) gets center x 1 and extent x
    // 1.
    const Vec3 lo = glm::min(min(), point);
    const Vec3 hi = glm::max(max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

std::vector<Vec3> smooth_normals(std::span<const Vec3> vertices, std::span<const uint32_t> triangles) {
    std::vector<Vec3> normals;
    smooth_normals(vertices, triangles, normals);
    return normals;
}

void smooth_normals(std::span<const Vec3> vertices, std::span<const uint32_t> triangles, std::vector<Vec3>& normals) {
    normals.assign(vertices.size(), Vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area, which gives the area weighting.
        const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    // Normalising waits until the sums are complete; doing it per face would lose the area
    // weights.
    for (Vec3& n : normals) n = unit_or(n, Vec3(0, 1, 0));
}

void Mesh::recalculate_normals() {
    smooth_normals(vertices, triangles, normals);  // in the mesh's own list: no allocation once it fits
    changed();
}

void Mesh::recalculate_bounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
    } else {
        // Starts at a real vertex, since a default Bounds would pull the origin into the box.
        bounds = Bounds{vertices.front(), Vec3(0.0f)};
        for (const Vec3& v : vertices) bounds.encapsulate(v);
    }
    changed();
}

Mesh combine(std::span<const MeshInstance> instances) {
    Mesh out;
    size_t vertex_count = 0, index_count = 0;
    for (const MeshInstance& inst : instances) {
        if (!inst.mesh) continue;
        vertex_count += inst.mesh->vertices.size();
        index_count += inst.mesh->triangles.size();
    }
    // Dropped triangles make the index count an upper limit, while the vertex counts are exact.
    out.vertices.reserve(vertex_count);
    out.normals.reserve(vertex_count);
    out.uvs.reserve(vertex_count);
    out.triangles.reserve(index_count);
    for (const MeshInstance& inst : instances)
        if (inst.mesh) append_transformed(out, *inst.mesh, inst.transform);
    out.recalculate_bounds();
    return out;
}

void transform_mesh(Mesh& mesh, const Mat4& transform) {
    Mesh moved;
    append_transformed(moved, mesh, transform);
    // The version stays in `mesh` and is not taken from `moved`, so it keeps rising for whoever
    // compares it.
    mesh.vertices = std::move(moved.vertices);
    mesh.normals = std::move(moved.normals);
    mesh.uvs = std::move(moved.uvs);
    mesh.triangles = std::move(moved.triangles);
    mesh.recalculate_bounds();
}

}  // namespace engine
