#pragma once
// A fireball that grows over `duration` along a smooth step, driving its material's
// "_Progress" and its scale. The value goes into the fireball's own copy of the
// material, so overlapping fireballs each show their own progress.
#include "engine/describe.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/particle_system.h"

namespace damage {

class ExplosionController : public engine::Component {
public:
    engine::MaterialRef explosionMaterial;  // empty: the renderer's shared material
    engine::Ref<engine::ParticleSystem> explosionParticles;
    float duration = 1.2f;
    float scaleMultiplier = 2;
    bool playOnStart = false;
    engine::Ref<engine::MeshRenderer> rend;
    engine::Vec3 initialScale{1.0f};
    bool isExploding = false;

    void on_create();
    // For scene events; ignored while the fireball grows.
    void Explode();

    static void describe(engine::Describe<ExplosionController>& d);

private:
    engine::Routine grow();
    engine::render::Material* own_material();
};

}  // namespace damage
