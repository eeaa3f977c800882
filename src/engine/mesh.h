#pragma once
#include <cstdint>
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

}  // namespace engine
