#pragma once
// The second main-menu component: the same buttons with a time-scale flip on two of them,
// a graphics-settings button and a quit that first shows the maker's other game.
#include "engine/describe.h"

namespace state {

class NewBehaviourScript1 : public engine::Component {
public:
    void Btn_start();
    void Btn_Stages();
    void Btn_rahnama();
    void Btn_sazandegan();
    void about_us_main();
    void Btn_paus();
    void Btn_main_munu();
    void Btn_main_munu_in_Stages();
    void Btn_GraphicSetting();
    void Show_Kadr_Confirm_Reset();
    void Cancel_Kadr_Confirm_Reset();
    void ResetAllLevels();
    void Btn_quit();
    void strat();         // quality level 0; not run at start
    void select_stage() {}

    static void describe(engine::Describe<NewBehaviourScript1>& d);
};

}  // namespace state
