#pragma once
// The main menu, and the twelve-stage list with its lock pictures "stage_" + N + "Locked".
#include "engine/describe.h"

namespace state {

class ChangeLevelUI : public engine::Component {
public:
    void on_start();
    void Btn_start();
    void Btn_Stages();
    void Btn_rahnama();
    void Btn_sazandegan();
    void about_us_main();
    void Btn_paus();
    void Btn_main_munu();
    void Btn_main_munu_in_Stages();
    void Show_Kadr_Confirm_Reset();
    void Cancel_Kadr_Confirm_Reset();
    void ResetAllLevels();
    void Btn_quit();
    void LoadLevel(int LevelNumber);

    static void describe(engine::Describe<ChangeLevelUI>& d);
};

}  // namespace state
