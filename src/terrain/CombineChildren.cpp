#include "terrain/CombineChildren.h"

#include <string>
#include <vector>

#include "engine/render/scene/mesh_renderer.h"

namespace terrain {
namespace {

// One merged mesh: renderers of one material name drawn in one colour (the engine's
// per-renderer tint is part of how a material looks, so it keeps groups apart too).
struct Group {
    std::string material;
    engine::Color tint;
    const engine::MeshRenderer* first = nullptr;  // its material and shadows stand for the group
    std::vector<engine::MeshInstance> parts;
};

Group& group_for(std::vector<Group>& groups, const engine::MeshRenderer& r) {
    const std::string& name = r.material_ref().name();
    for (Group& g : groups)
        if (g.material == name && g.tint == r.tint) return g;
    groups.push_back(Group{name, r.tint, &r, {}});
    return groups.back();
}

}  // namespace

void CombineChildren::on_create() {
    std::vector<engine::MeshRenderer*> renderers;
    object().get_components_in_children(renderers);
    const engine::Mat4 to_local = transform().world_to_local();
    std::vector<Group> groups;
    for (engine::MeshRenderer* r : renderers) {
        // A renderer without a named material has none to share and is left as it is.
        if (r->material_ref().name().empty()) continue;
        const engine::Mesh* mesh = r->mesh.get(world());
        if (!mesh) continue;
        group_for(groups, *r).parts.push_back({mesh, to_local * r->transform().local_to_world()});
    }
    for (Group& g : groups) {
        engine::SceneObject& child = world().create("Combined mesh", &object());
        child.transform().set_local_position(engine::Vec3(0.0f));
        child.transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
        child.transform().set_local_scale(engine::Vec3(1.0f));
        child.set_layer(object().layer());
        auto mesh = engine::render_assets(world()).create_mesh();
        *mesh = engine::combine(g.parts);
        auto& drawn = world().add<engine::MeshRenderer>(child);
        drawn.mesh = engine::MeshRef(mesh);
        engine::MaterialRef material;
        material.copy_from(g.first->material_ref());
        drawn.set_material(std::move(material));
        drawn.tint = g.tint;
        drawn.cast_shadows = g.first->cast_shadows;
    }
    for (engine::MeshRenderer* r : renderers)
        if (!r->material_ref().name().empty() && r->mesh.get(world())) world().remove(*r);
}

}  // namespace terrain
