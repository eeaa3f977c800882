/*
 * Builds its grid of pieces once, at creation, from the object's position alone, so the object's
 * rotation and scale have no effect on them.
 */
#include "damage/MeshBreaker.h"

#include "engine/physics/components/collider.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/world.h"

namespace damage {

void MeshBreaker::on_create() {
    const int c = chunks;
    const engine::Vec3 at = transform().position();
    if (c > 0) {
        const float n = static_cast<float>(c);
        const float edge = 1.0f / n;
        // Centre of cell i along one axis, relative to the object: with 4 chunks the edge is 0.25
        // and the centres run from -0.375 to 0.375. The c > 0 test keeps n from being zero.
        auto offset = [n](int i) { return (static_cast<float>(i) + 0.5f) / n - 0.5f; };
        for (int i = 0; i < c; ++i)
            for (int j = 0; j < c; ++j)
                for (int k = 0; k < c; ++k) cube(at + engine::Vec3(offset(i), offset(j), offset(k)), edge);
    }
    world().remove(object());
}

// A cube primitive: mesh, box collider, body.
void MeshBreaker::cube(engine::Vec3 at, float edge) {
    engine::World& w = world();
    engine::SceneObject& piece = w.create("Cube");
    piece.transform().set_position(at);
    piece.transform().set_local_scale(engine::Vec3(edge));
    w.add<engine::MeshRenderer>(piece).mesh = "box";
    w.add<engine::BoxCollider>(piece);
    w.add<engine::Rigidbody>(piece).mass = 0.2f;
    w.remove(piece, 5.0f);
}

}  // namespace damage
