/*
 * Presents the meshes an object draws as one vertex list in the object's space, and writes changed
 * lists back. gather sets the order and records each part's range and matrices; follow_parts and
 * apply depend on that record, so gather comes first. follow_parts updates the matrices when parts
 * move, and apply uses them to return vertices to each part's own space.
 */
#include "terrain/mesh_access.h"

#include "engine/physics/components/collider.h"

namespace terrain {
namespace {

void add_vertices(std::vector<engine::Vec3>& out, const engine::Mesh& m, const engine::Mat4* to_object) {
    if (!to_object) return out.insert(out.end(), m.vertices.begin(), m.vertices.end()), void();
    for (const engine::Vec3& v : m.vertices) out.push_back(engine::Vec3(*to_object * engine::Vec4(v, 1.0f)));
}

}  // namespace

std::vector<engine::Vec3> DrawnMeshes::gather(engine::SceneObject& o) {
    parts_.clear();
    std::vector<engine::Vec3> out;
    std::vector<engine::MeshRenderer*> renderers;
    // The children are searched only when the object has no renderer of its own.
    if (auto* own = o.get_component<engine::MeshRenderer>()) renderers.push_back(own);
    else o.get_components_in_children(renderers);
    const engine::Mat4 world_to_object = o.transform().world_to_local();
    for (engine::MeshRenderer* r : renderers) {
        // A renderer already removed (the parts a combined building merged) draws nothing.
        if (!r->is_active_and_enabled()) continue;
        const engine::Mesh* m = r->mesh.get(o.world());
        if (!m || m->vertices.empty()) continue;
        // out.size() is read before the vertices are added, so it is the part's start: meshes of
        // 100 and 40 vertices get first 0 and 100, and total_ ends at 140.
        Part p{engine::Ref<engine::MeshRenderer>(r), out.size(), m->vertices.size(), &r->object() == &o};
        if (p.own_space) {
            add_vertices(out, *m, nullptr);
        } else {
            p.to_object = world_to_object * r->transform().local_to_world();
            p.from_object = glm::inverse(p.to_object);
            add_vertices(out, *m, &p.to_object);
        }
        parts_.push_back(std::move(p));
    }
    total_ = out.size();
    return out;
}

void DrawnMeshes::follow_parts(engine::SceneObject& o, std::initializer_list<std::vector<engine::Vec3>*> lists) {
    const engine::Mat4 world_to_object = o.transform().world_to_local();
    for (Part& p : parts_) {
        engine::MeshRenderer* r = p.renderer.get();
        if (p.own_space || !r) continue;
        const engine::Mat4 to_object = world_to_object * r->transform().local_to_world();
        if (to_object == p.to_object) continue;  // the same pose computes the same matrix
        // Read right to left: from_object takes a vertex, dent included, back to the part's space,
        // then the new matrix places it where the part is now.
        const engine::Mat4 moved = to_object * p.from_object;  // old object space -> new
        for (std::vector<engine::Vec3>* list : lists) {
            // A list of another length can't be matched to the part ranges.
            if (list->size() != total_) continue;
            for (size_t i = p.first; i < p.first + p.count; ++i)
                (*list)[i] = engine::Vec3(moved * engine::Vec4((*list)[i], 1.0f));
        }
        p.to_object = to_object;
        p.from_object = glm::inverse(to_object);
    }
}

void DrawnMeshes::apply(engine::World& world, const std::vector<engine::Vec3>& vertices, bool reshape) {
    // The list was gathered here, so the counts agree unless someone swapped it.
    if (vertices.size() != total_) return;
    for (Part& p : parts_) {
        engine::MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        // If no copy is obtained the part is skipped, and the next write asks again.
        if (!p.own) p.own = r->mesh.own_shared(world);
        if (!p.own || p.own->vertices.size() != p.count) continue;
        engine::Mesh& mesh = *p.own;
        if (p.own_space) {
            std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(p.first), p.count, mesh.vertices.begin());
        } else {
            for (size_t i = 0; i < p.count; ++i)
                mesh.vertices[i] = engine::Vec3(p.from_object * engine::Vec4(vertices[p.first + i], 1.0f));
        }
        // Without reshape, normals, bounds and the collider are not updated here.
        if (!reshape) {
            mesh.changed();
            continue;
        }
        mesh.recalculate_normals();
        mesh.recalculate_bounds();
        if (auto* collider = r->object().get_component<engine::MeshCollider>()) collider->set_mesh(p.own);
    }
}

}  // namespace terrain
