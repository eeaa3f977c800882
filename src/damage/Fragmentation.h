#pragma once
// Throws `numFragments` copies of a fragment outwards at creation; each lasts 5 s.
#include "engine/describe.h"

namespace damage {

class Fragmentation : public engine::Component {
public:
    engine::Ref<engine::SceneObject> fragmentPrefab;
    int numFragments = 10;
    float explosionForce = 500;
    float disappearTime = 5;  // how long the routine waits; the fragments' life is a fixed 5 s

    void on_create();

    static void describe(engine::Describe<Fragmentation>& d);

private:
    engine::Routine scatter();
};

}  // namespace damage
