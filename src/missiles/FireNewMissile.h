#pragma once
// A launch flash on every press of "Fire1".
#include "engine/describe.h"

namespace missiles {

class FireNewMissile : public engine::Component {
public:
    engine::Ref<engine::SceneObject> particle;
    engine::Ref<engine::SceneObject> temp_particle;

    void on_frame();

    static void describe(engine::Describe<FireNewMissile>& d) {
        d.field("particle", &FireNewMissile::particle).field("temp_particle", &FireNewMissile::temp_particle);
    }
};

}  // namespace missiles
