#include "terrain/PyramidGenerator.h"

#include "engine/render/scene/mesh_renderer.h"

namespace terrain {

engine::Mesh make_pyramid() {
    engine::Mesh m;
    m.vertices = {{0, 1, 0}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    // The sides as listed for the pyramid wind inward under our clockwise-front rule, so
    // each side swaps its last two corners; the base already faces down.
    m.triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    m.uvs = {{0.5f, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.recalculate_normals();
    m.recalculate_bounds();
    return m;
}

void PyramidGenerator::on_create() {
    auto* renderer = get_component<engine::MeshRenderer>();
    if (!renderer) return;
    auto mesh = engine::render_assets(world()).create_mesh("Pyramid");
    *mesh = make_pyramid();
    renderer->mesh = engine::MeshRef(mesh);
}

}  // namespace terrain
