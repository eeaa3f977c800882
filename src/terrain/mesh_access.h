#pragma once
// Where the denters find the meshes they change: the object's own renderer, or, for an object
// that draws through its children (a combined building's merged meshes, a vehicle's parts),
// the renderers below it. The denters see one vertex list in the object's own space.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/mesh.h"
#include "engine/ref.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/world.h"

namespace terrain {

class DrawnMeshes {
public:
    // The vertices of every part, in the object's own space, taken from the meshes as they are
    // now (parts are placed as they stand now); empty without a renderer with a mesh.
    std::vector<engine::Vec3> gather(engine::SceneObject& o);
    // Parts that moved on their object since the last call (a turret that turned) carry their
    // vertices in `lists` (each in the gathered order, in the object's space) along with them,
    // so a hit lands where the part is now. Nothing to do for an object drawn by itself.
    void follow_parts(engine::SceneObject& o, std::initializer_list<std::vector<engine::Vec3>*> lists);
    // Writes the vertices back into each part's own copy of its mesh (made on the first write,
    // so objects sharing a mesh stay intact). With `reshape`, normals and bounds follow and
    // each part's mesh collider is given its mesh (rebuilt at the next physics step).
    void apply(engine::World& world, const std::vector<engine::Vec3>& vertices, bool reshape);

private:
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        size_t first = 0, count = 0;        // its range in the gathered list
        bool own_space = true;              // the part is the object itself: no change of space
        engine::Mat4 to_object{1.0f};       // the part's space to the object's, as last placed
        engine::Mat4 from_object{1.0f};     // and back
        std::shared_ptr<engine::Mesh> own{};  // the private copy, once written
    };
    std::vector<Part> parts_;
    size_t total_ = 0;
};

}  // namespace terrain
