#include "engine/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine {
namespace {

constexpr float kTau = 6.28318530717958647692f;
constexpr float kRadius = 0.5f;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

int clamp_segments(int segments) { return std::clamp(segments, 3, 1024); }

uint32_t add_vertex(Mesh& mesh, const Vertex& v) {
    mesh.vertices.push_back(v.position);
    mesh.normals.push_back(v.normal);
    mesh.uvs.push_back(v.uv);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// Adds a triangle wound so that its face normal agrees with its vertex normals; triangles
// with no area (the collapsed rows at poles and apexes) are dropped.
void add_triangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const std::vector<Vec3>& p = mesh.vertices;
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, face) < 1e-20f) return;
    const Vec3 wanted = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, wanted) < 0.0f) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// A grid of (columns + 1) x (rows + 1) vertices from vertex_at(column, row), two triangles a cell.
template <class VertexAt>
void add_grid(Mesh& mesh, int columns, int rows, const VertexAt& vertex_at) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int row = 0; row <= rows; ++row)
        for (int col = 0; col <= columns; ++col) add_vertex(mesh, vertex_at(col, row));
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row) {
        for (uint32_t col = 0; col < static_cast<uint32_t>(columns); ++col) {
            const uint32_t i00 = first + row * stride + col, i10 = i00 + 1;
            const uint32_t i01 = i00 + stride, i11 = i01 + 1;
            add_triangle(mesh, i00, i01, i11);
            add_triangle(mesh, i00, i11, i10);
        }
    }
}

// Direction around the y axis for a fraction of a turn. It turns from +z towards -x, so u
// grows to the right of a viewer outside the surface.
Vec3 around(int step, int steps) {
    if (step == 0 || step == steps) return Vec3(0, 0, 1);  // exact seam, so seam vertices match
    const float a = kTau * static_cast<float>(step) / static_cast<float>(steps);
    return Vec3(-std::sin(a), 0.0f, std::cos(a));
}

// Point of a unit sphere at a longitude step and a latitude row, rows spanning from_deg to
// to_deg; pole points are exact so their collapsed triangles are found and dropped.
Vec3 on_sphere(int col, int columns, int row, int rows, float from_deg = -90.0f, float to_deg = 90.0f) {
    const float deg = from_deg + (to_deg - from_deg) * static_cast<float>(row) / static_cast<float>(rows);
    if (deg <= -90.0f + 1e-4f) return Vec3(0, -1, 0);
    if (deg >= 90.0f - 1e-4f) return Vec3(0, 1, 0);
    const float lat = glm::radians(deg);
    return around(col, columns) * std::cos(lat) + Vec3(0, std::sin(lat), 0);
}

float fraction(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// A flat disc of the given radius at height y, facing up or down.
void add_disc(Mesh& mesh, int segments, float y, bool facing_up) {
    const Vec3 normal(0, facing_up ? 1.0f : -1.0f, 0);
    const uint32_t centre = add_vertex(mesh, {Vec3(0, y, 0), normal, Vec2(0.5f)});
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const Vec3 dir = around(i, segments);
        add_vertex(mesh, {dir * kRadius + Vec3(0, y, 0), normal, Vec2(0.5f) + Vec2(dir.x, dir.z) * 0.5f});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) add_triangle(mesh, centre, first + i, first + i + 1);
}

}  // namespace

Mesh make_box() {
    Mesh mesh;
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // "Up" on the face as seen from outside, and "right" from it, so no face is mirrored.
        const Vec3 v = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 u = glm::cross(v, -n);
        add_grid(mesh, 1, 1, [&](int col, int row) {
            const Vec2 uv(static_cast<float>(col), static_cast<float>(row));
            return Vertex{n * 0.5f + u * (uv.x - 0.5f) + v * (uv.y - 0.5f), n, uv};
        });
    }
    mesh.recalculate_bounds();
    return mesh;
}

Mesh make_sphere(int segments) {
    segments = clamp_segments(segments);
    const int rings = std::max(2, segments / 2);
    Mesh mesh;
    add_grid(mesh, segments, rings, [&](int col, int row) {
        const Vec3 n = on_sphere(col, segments, row, rings);
        return Vertex{n * kRadius, n, Vec2(fraction(col, segments), fraction(row, rings))};
    });
    mesh.recalculate_bounds();
    return mesh;
}

Mesh make_cylinder(int segments) {
    segments = clamp_segments(segments);
    Mesh mesh;
    add_grid(mesh, segments, 1, [&](int col, int row) {
        const Vec3 n = around(col, segments);
        return Vertex{n * kRadius + Vec3(0, row == 0 ? -1.0f : 1.0f, 0), n,
                      Vec2(fraction(col, segments), static_cast<float>(row))};
    });
    add_disc(mesh, segments, 1.0f, true);
    add_disc(mesh, segments, -1.0f, false);
    mesh.recalculate_bounds();
    return mesh;
}

Mesh make_capsule(int segments) {
    segments = clamp_segments(segments);
    const int cap_rings = std::max(1, segments / 4);
    // Vertex rows 0..cap_rings are the lower hemisphere, the rest the upper one; the band
    // between the two equators is the straight part.
    Mesh mesh;
    add_grid(mesh, segments, 2 * cap_rings + 1, [&](int col, int row) {
        const bool upper = row > cap_rings;
        const Vec3 n = upper ? on_sphere(col, segments, row - cap_rings - 1, cap_rings, 0.0f, 90.0f)
                             : on_sphere(col, segments, row, cap_rings, -90.0f, 0.0f);
        const Vec3 p = n * kRadius + Vec3(0, upper ? 0.5f : -0.5f, 0);
        return Vertex{p, n, Vec2(fraction(col, segments), (p.y + 1.0f) * 0.5f)};
    });
    mesh.recalculate_bounds();
    return mesh;
}

Mesh make_cone(int segments) {
    segments = clamp_segments(segments);
    constexpr float kHeight = 1.0f;
    Mesh mesh;
    add_grid(mesh, segments, 1, [&](int col, int row) {
        const Vec3 out = around(col, segments);
        const Vec3 n = glm::normalize(out * kHeight + Vec3(0, kRadius, 0));
        const Vec3 p = row == 0 ? out * kRadius + Vec3(0, -0.5f, 0) : Vec3(0, 0.5f, 0);
        return Vertex{p, n, Vec2(fraction(col, segments), static_cast<float>(row))};
    });
    add_disc(mesh, segments, -0.5f, false);
    mesh.recalculate_bounds();
    return mesh;
}

Mesh make_plane(int subdivisions) {
    subdivisions = std::clamp(subdivisions, 1, 1024);
    constexpr float kSize = 10.0f;
    Mesh mesh;
    add_grid(mesh, subdivisions, subdivisions, [&](int col, int row) {
        const Vec2 uv(fraction(col, subdivisions), fraction(row, subdivisions));
        return Vertex{Vec3(uv.x - 0.5f, 0, uv.y - 0.5f) * kSize, Vec3(0, 1, 0), uv};
    });
    mesh.recalculate_bounds();
    return mesh;
}

Mesh make_quad() {
    Mesh mesh;
    add_grid(mesh, 1, 1, [](int col, int row) {
        const Vec2 uv(static_cast<float>(col), static_cast<float>(row));
        // The camera looks along +z, so its right is +x.
        return Vertex{Vec3(uv.x - 0.5f, uv.y - 0.5f, 0), Vec3(0, 0, -1), uv};
    });
    mesh.recalculate_bounds();
    return mesh;
}

}  // namespace engine
