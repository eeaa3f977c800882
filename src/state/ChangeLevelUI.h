#pragma once
// The main menu, and the twelve-stage list with its lock pictures "stage_" + N + "Locked".
#include "engine/describe.h"
#include "state/MainMenuButtons.h"

namespace state {

class ChangeLevelUI : public MainMenuButtons {
public:
    void on_start();
    void Btn_Stages();
    void Btn_main_munu();
    void ResetAllLevels();
    void Btn_quit();
    void LoadLevel(int LevelNumber);

    static void describe(engine::Describe<ChangeLevelUI>& d);
};

}  // namespace state
