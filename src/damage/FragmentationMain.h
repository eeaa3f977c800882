#pragma once
// Breaks its object's mesh into `numberOfPieces` smoking shards thrown apart, then switches
// the object off. Each shard keeps a jittered first quarter of the mesh.
#include <memory>
#include <vector>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/render/scene/render_assets.h"

namespace damage {

class FragmentationMain : public engine::Component {
public:
    engine::Ref<engine::SceneObject> smoke;
    int numberOfPieces = 1;
    float explosionForce = 500;
    float fragmentLifeTime = 5;
    std::shared_ptr<const engine::Mesh> originalMesh;
    std::vector<engine::Vec3> originalVertices;
    std::vector<uint32_t> originalTriangles;
    engine::MaterialRef originalMaterial;
    engine::Ref<engine::SceneObject> smokefr;  // the last smoke spawned

    void on_create();

    static void describe(engine::Describe<FragmentationMain>& d);

private:
    void make_shard(int i);
    std::shared_ptr<engine::Mesh> shard_mesh();
};

}  // namespace damage
