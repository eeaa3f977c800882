#pragma once
// The nine-stage list with its demo stage (on "Canvas").
#include <array>

#include "engine/describe.h"
#include "engine/store.h"

namespace state {

class Stages : public engine::Component {
public:
    static constexpr int Demo = 100;
    static constexpr int ClosedPick = 200;
    using Obj = engine::Ref<engine::SceneObject>;

    Obj start_stage, stage_Pre;
    Obj stage_1, stage_2, stage_3, stage_4, stage_5, stage_6, stage_7, stage_8, stage_9;
    Obj pic_load;
    Obj TXT_stage_Demo, TXT_stage_1, TXT_stage_2, TXT_stage_3, TXT_stage_4, TXT_stage_5, TXT_stage_6,
        TXT_stage_7, TXT_stage_8, TXT_stage_9;
    Obj IMG_stage_Demo, IMG_stage_1, IMG_stage_2, IMG_stage_3, IMG_stage_4, IMG_stage_5, IMG_stage_6,
        IMG_stage_7, IMG_stage_8, IMG_stage_9;
    Obj Lock_Main_Page;  // unused: the lock picture is found by name
    int Selected_Level = ClosedPick;

    void on_start();
    // The click of stage button N (1 to 9); the buttons' click lists call it with N.
    void SelectStage(int n);

    static void describe(engine::Describe<Stages>& d);

private:
    void show_only(int n);  // stage n's text and picture, the other eight hidden
    static bool is_open(const engine::Store& store, int n);
};

}  // namespace state
