#pragma once
// The Khordad button: one unit of stock fires one missile from every Khordad rail, each
// aimed at the current lock.
#include "engine/describe.h"

namespace missiles {

class KhordadBottonHandler : public engine::Component {
public:
    engine::Ref<engine::SceneObject> RadarShower;
    int missile_ctr = 0;

    void on_create();
    void Shelik();

    static void describe(engine::Describe<KhordadBottonHandler>& d);
};

}  // namespace missiles
