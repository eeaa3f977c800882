#pragma once
// Where the denters find the mesh they change: the object's renderer, and its own copy.
#include <memory>
#include <vector>

#include "engine/mesh.h"
#include "engine/world.h"

namespace terrain {

// The vertices the object's renderer draws; empty without a renderer or a mesh.
std::vector<engine::Vec3> drawn_vertices(engine::SceneObject& o);
// The renderer's own copy of its mesh (made now if needed); null without a renderer.
std::shared_ptr<engine::Mesh> own_mesh(engine::SceneObject& o);
// Vertices into the mesh; with `reshape`, normals and bounds follow and the object's mesh
// collider is given the mesh (rebuilt at the next physics step).
void apply_vertices(engine::SceneObject& o, engine::Mesh& mesh, const std::vector<engine::Vec3>& vertices,
                    const std::shared_ptr<engine::Mesh>& shared, bool reshape);

}  // namespace terrain
