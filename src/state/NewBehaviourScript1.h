#pragma once
// The second main-menu component: the same buttons with a time-scale flip on two of them,
// a graphics-settings button and a quit that first shows the maker's other game.
#include "engine/describe.h"
#include "state/MainMenuButtons.h"

namespace state {

class NewBehaviourScript1 : public MainMenuButtons {
public:
    void Btn_Stages();
    void Btn_main_munu();
    void Btn_GraphicSetting();
    void ResetAllLevels();
    void Btn_quit();
    void strat();         // quality level 0; not run at start
    void select_stage() {}

    static void describe(engine::Describe<NewBehaviourScript1>& d);
};

}  // namespace state
