#pragma once
// Raises a missile straight up every MissileBuildTime seconds, up to NumberOfMissile.
#include "engine/describe.h"

namespace missiles {

class MissileMaker : public engine::Component {
public:
    int NumberOfMissile = 20;
    float MissileBuildTime = 5;
    engine::Ref<engine::SceneObject> Missile;
    int missile_ctr = 0;
    float ti = 0;  // seconds since the last missile was made

    void on_frame();
    void make();

    static void describe(engine::Describe<MissileMaker>& d);
};

}  // namespace missiles
