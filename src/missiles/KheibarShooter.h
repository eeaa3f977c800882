#pragma once
// One Kheibar launch rail. A press of the Kheibar button fires every rail of the scene,
// each spending one unit of stock for a missile that leaves (a rail with no template
// fires nothing and spends nothing).
#include "engine/describe.h"

namespace missiles {

class KheibarShooter : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Missile;  // rails whose template is named "Khordad" are skipped
    int missile_ctr = 0;

    void Shelik();
    // The same launch without stock and without skipping (the automatic fire).
    void ShelikSimple();

    static void describe(engine::Describe<KheibarShooter>& d);

private:
    // A copy of `rail`'s template, named and tagged after this (the pressed) rail's;
    // false when none was made.
    bool launch_from(KheibarShooter& rail);
};

}  // namespace missiles
