#pragma once
// Jets parked on a carrier and released on cue (animation events or controls):
// `MakeNewJet` parks a new jet 5 units above this object, `MakeJetFreeToFly` hands the
// last one to `ParentJet` and sends it off on its route. The count check comes after the
// count goes up, so `Number` allows `Number` - 1 jets.
#include "engine/describe.h"

namespace aircraft {

class JetMaker : public engine::Component {
public:
    static constexpr float kParkHeight = 5;

    engine::Ref<engine::SceneObject> EnemyType;  // template of a jet
    engine::Ref<engine::SceneObject> ParentJet;
    int Number = 0;
    int enemy_ctr = 0;
    engine::Ref<engine::SceneObject> enemyGO;  // the last jet made

    void MakeNewJet();
    void MakeJetFreeToFly();
    static void describe(engine::Describe<JetMaker>& d);
};

}  // namespace aircraft
