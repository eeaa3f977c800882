#include "terrain/mesh_access.h"

#include "engine/physics/components/collider.h"
#include "engine/render/scene/mesh_renderer.h"

namespace terrain {

std::vector<engine::Vec3> drawn_vertices(engine::SceneObject& o) {
    auto* r = o.get_component<engine::MeshRenderer>();
    const engine::Mesh* m = r ? r->mesh.get(o.world()) : nullptr;
    return m ? m->vertices : std::vector<engine::Vec3>{};
}

std::shared_ptr<engine::Mesh> own_mesh(engine::SceneObject& o) {
    auto* r = o.get_component<engine::MeshRenderer>();
    return r ? r->mesh.own_shared(o.world()) : nullptr;
}

void apply_vertices(engine::SceneObject& o, engine::Mesh& mesh, const std::vector<engine::Vec3>& vertices,
                    const std::shared_ptr<engine::Mesh>& shared, bool reshape) {
    // The copy was taken from the same mesh, so the counts agree unless someone swapped it.
    if (mesh.vertices.size() != vertices.size()) return;
    mesh.vertices = vertices;
    if (!reshape) {
        mesh.changed();
        return;
    }
    mesh.recalculate_normals();
    mesh.recalculate_bounds();
    if (auto* collider = o.get_component<engine::MeshCollider>()) collider->set_mesh(shared);
}

}  // namespace terrain
