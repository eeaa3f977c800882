/*
 * Supplies the mesh, placement and material a sea is drawn with, worked out from its public fields
 * on request. Sizes, the cell count and the wave values pass through limits first. The mesh is
 * cached with the size and cell count it was built for, while the material is refilled on each
 * call.
 */
#include "engine/render/scene/sea.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/scene/render_assets.h"
#include "engine/terrain/height_field.h"

namespace engine {
namespace {
constexpr float kMinSize = 1.0f, kMaxSize = 1.0e6f;

// std::clamp hands NaN back unchanged, so non-finite values take the fallback instead.
float guarded(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
Vec2 guarded_size(Vec2 s) { return {guarded(s.x, kMinSize, kMaxSize, 4000.0f), guarded(s.y, kMinSize, kMaxSize, 4000.0f)}; }
}  // namespace

const Mesh* Sea::drawn_mesh(RenderAssets* assets) const {
    const Vec2 s = guarded_size(size);
    const int n = std::clamp(cells, 1, 1024);
    // Compares the guarded size, not the raw field: a NaN never equals itself and would rebuild
    // the grid on each call.
    if (!mesh_ || s != built_size_ || n != built_cells_) {
        mesh_ = assets ? assets->create_mesh() : std::make_shared<Mesh>();
        // A flat height field is the grid: a vertex per sample, normals up, uvs over it.
        HeightField(n + 1, Vec3(s.x, 1.0f, s.y)).build_mesh(*mesh_);
        built_size_ = s;
        built_cells_ = n;
    }
    return mesh_.get();
}

Mat4 Sea::model() const {
    const Vec2 s = guarded_size(size);
    // The grid starts at its corner, so it shifts by half its size in local space: 4000 x 4000
    // moves by -2000 on x and z.
    return glm::translate(transform().local_to_world(), Vec3(-0.5f * s.x, 0.0f, -0.5f * s.y));
}

const render::Material& Sea::drawn_material() const {
    material_.shader = render::Shader::Water;
    material_.color = color;
    material_.floats.set("_WaveHeight", guarded(wave_height, 0.0f, 100.0f, 0.4f));
    material_.floats.set("_WaveLength", guarded(wave_length, 0.1f, 10000.0f, 16.0f));
    material_.floats.set("_WaveSpeed", guarded(wave_speed, -1000.0f, 1000.0f, 3.0f));
    return material_;
}

void Sea::describe(Describe<Sea>& d) {
    d.field("size", &Sea::size)
        .field("cells", &Sea::cells)
        .field("color", &Sea::color)
        .field("wave_height", &Sea::wave_height)
        .field("wave_length", &Sea::wave_length)
        .field("wave_speed", &Sea::wave_speed);
}

}  // namespace engine
