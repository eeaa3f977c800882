/*
 * Shatters an object as soon as it is created. on_create copies the mesh data and material, then
 * make_shard builds each shard as a new object with its own mesh from shard_mesh(), a smoke
 * effect, a box collider and a push. The copies are taken once and must be in place before the
 * first shard.
 */
#include "damage/FragmentationMain.h"

#include <string>

#include "damage/effects.h"
#include "engine/physics/components/collider.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/world.h"

namespace damage {

void FragmentationMain::on_create() {
    auto* renderer = get_component<engine::MeshRenderer>();
    const engine::Mesh* mesh = renderer ? renderer->mesh.get(world()) : nullptr;
    if (!mesh) return;  // no mesh: nothing to break, the object stays on
    originalMesh = renderer->mesh.shared(world());
    originalVertices = mesh->vertices;
    originalTriangles = mesh->triangles;
    originalMaterial.copy_from(renderer->material_ref());
    for (int i = 0; i < numberOfPieces; ++i) make_shard(i);
    // The shards are separate objects, not children, so switching this one off leaves them
    // visible.
    object().set_active(false);
}

std::shared_ptr<engine::Mesh> FragmentationMain::shard_mesh() {
    auto m = std::make_shared<engine::Mesh>();
    // Both arrays keep their full size: a kept triangle may point at any original vertex, and the
    // index stays in range. Unfilled vertices sit at the origin.
    m->vertices.assign(originalVertices.size(), engine::Vec3(0.0f));
    m->triangles.assign(originalTriangles.size(), 0);
    engine::Random& rnd = world().random();
    const size_t quarter = originalVertices.size() / 4;
    // With 400 vertices the first 100 are kept, each moved by up to 2 units in a random direction,
    // so no two shards look alike.
    for (size_t v = 0; v < quarter; ++v) m->vertices[v] = originalVertices[v] + 2.0f * rnd.inside_unit_sphere();
    // The remaining indices stay 0, which makes triangles without area that draw nothing.
    for (size_t t = 0; t < originalTriangles.size() / 4; ++t) m->triangles[t] = originalTriangles[t];
    m->recalculate_normals();
    // make_shard sizes the collider from these bounds, so they must be computed after the vertices
    // are filled.
    m->recalculate_bounds();
    m->changed();
    return m;
}

void FragmentationMain::make_shard(int i) {
    engine::World& w = world();
    const engine::Vec3 at = transform().position();
    engine::SceneObject& shard = w.create("Fragment_" + std::to_string(i));
    auto& renderer = w.add<engine::MeshRenderer>(shard);
    auto& body = w.add<engine::Rigidbody>(shard);
    shard.transform().set_local_scale(engine::Vec3(0.5f));
    shard.transform().set_position_and_rotation(at, transform().rotation());

    std::shared_ptr<engine::Mesh> mesh = shard_mesh();
    smokefr = spawn(w, smoke, shard.transform().position(), facing_up());
    // Parented so that the smoke travels with the flying shard.
    if (engine::SceneObject* s = smokefr.get()) s->transform().set_parent(&shard, true);
    auto& box = w.add<engine::BoxCollider>(shard);
    box.center = mesh->bounds.center;
    // Extents are half sizes, so the box is 35% of the mesh's size: a mesh 2 wide gets a box 0.7
    // wide.
    box.size = 0.35f * 2.0f * mesh->bounds.extents;
    renderer.mesh = engine::MeshRef(std::shared_ptr<const engine::Mesh>(mesh));
    engine::MaterialRef material;
    material.copy_from(originalMaterial);
    renderer.set_material(std::move(material));
    // The centre is drawn anew for each shard, up to 100 units away, so the pushes differ.
    body.add_explosion_force(explosionForce, at + 100.0f * w.random().inside_unit_sphere(), 50);
    w.remove(shard, fragmentLifeTime);
}

void FragmentationMain::describe(engine::Describe<FragmentationMain>& d) {
    d.field("smoke", &FragmentationMain::smoke)
        .field("numberOfPieces", &FragmentationMain::numberOfPieces)
        .field("explosionForce", &FragmentationMain::explosionForce)
        .field("fragmentLifeTime", &FragmentationMain::fragmentLifeTime)
        .field("smokefr", &FragmentationMain::smokefr);
}

}  // namespace damage
