#pragma once
// The player's death in vehicle stages: when the life "Life" reaches 0 the stage fails,
// the results are shown and "StageBuy_Final" loads 8 s later.
#include "engine/describe.h"
#include "mission/results.h"
#include "mission/stage.h"

namespace damage {

class BloodOv : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ggg;   // "EnemyNumber"
    engine::Ref<engine::SceneObject> Life;  // "Life"
    int blood = 0;
    int k = 0;   // targets at the start of the stage
    int kk = 0;  // targets now
    bool finish = false;

    void on_create();
    void on_start();
    void on_frame();
    static void describe(engine::Describe<BloodOv>& d);

private:
    engine::Routine load_final();
    void fail_stage();

    mission::ResultsScreen results_;
    mission::StageControls controls_;
    engine::Ref<engine::SceneObject> fire_buttons_;
    bool counted_ = false;
};

}  // namespace damage
