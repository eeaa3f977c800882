#pragma once
// The lock picture of one stage button: shown exactly while the stage reads "Locked".
#include <string>

#include "engine/describe.h"

namespace state {

class CheckLockAndUnlockStage : public engine::Component {
public:
    int stageNumber = 0;
    engine::Ref<engine::Component> image;  // the Image of the own object

    void on_start();
    void on_frame();

    static void describe(engine::Describe<CheckLockAndUnlockStage>& d) {
        d.field("stageNumber", &CheckLockAndUnlockStage::stageNumber);
    }

private:
    std::string key_;  // "stage" + stageNumber, made once
};

}  // namespace state
