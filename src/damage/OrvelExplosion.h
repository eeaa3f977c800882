#pragma once
// A particle cloud whose smallest particle size grows to `sizeTarget`, by a fixed amount a
// frame (faster at higher frame rates, as it always was).
#include "engine/describe.h"
#include "engine/render/scene/particle_system.h"

namespace damage {

class OrvelExplosion : public engine::Component {
public:
    float duration = 0;  // the particle system's duration; kept, not used
    float minSize = 0;
    float sizeTarget = 2;
    engine::Ref<engine::ParticleSystem> particles;

    void on_create();
    void on_frame();

    static void describe(engine::Describe<OrvelExplosion>& d);
};

}  // namespace damage
