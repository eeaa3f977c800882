#pragma once
// The buttons both main-menu components (ChangeLevelUI, NewBehaviourScript1) share: each
// loads its screen behind the loading overlay, or shows or hides the reset confirmation.
#include "engine/describe.h"

namespace state {

class MainMenuButtons : public engine::Component {
public:
    void Btn_start();
    void Btn_rahnama();
    void Btn_sazandegan();
    void about_us_main();
    void Btn_paus();
    void Btn_main_munu_in_Stages();
    void Show_Kadr_Confirm_Reset();
    void Cancel_Kadr_Confirm_Reset();

    template <class T> static void describe_buttons(engine::Describe<T>& d) {
        d.op("Btn_start", &MainMenuButtons::Btn_start)
            .op("Btn_rahnama", &MainMenuButtons::Btn_rahnama)
            .op("Btn_sazandegan", &MainMenuButtons::Btn_sazandegan)
            .op("about_us_main", &MainMenuButtons::about_us_main)
            .op("Btn_paus", &MainMenuButtons::Btn_paus)
            .op("Btn_main_munu_in_Stages", &MainMenuButtons::Btn_main_munu_in_Stages)
            .op("Show_Kadr_Confirm_Reset", &MainMenuButtons::Show_Kadr_Confirm_Reset)
            .op("Cancel_Kadr_Confirm_Reset", &MainMenuButtons::Cancel_Kadr_Confirm_Reset);
    }
};

}  // namespace state
