#pragma once
// The stage pause menu "Canvas_Pause": the pause and resume buttons, display options,
// mute, leaving the stage, and the back key.
#include "engine/describe.h"
#include "mission/stage.h"

namespace mission {

class PauseManager : public engine::Component {
public:
    bool enableCanvas = false;
    bool enableMusic = true;
    bool TempBool = false;
    bool MuteAllSound = false;
    bool RadarShowOnScreen = false;
    bool AmarShowOnScreen = false;
    bool BloodOnScreen = false;
    bool Shoarha = true;
    engine::Color Hu{1, 1, 1, 1};
    engine::Color rree{1, 1, 1, 1};
    engine::Ref<engine::SceneObject> canvas;

    void on_start();
    void on_frame();

    void MainPause();
    void MainPauseInContinue();
    void MainPause_In_Amoozeshi();
    void Pause();
    void RadarEnable() { RadarShowOnScreen = !RadarShowOnScreen; }
    void AmarEnable() { AmarShowOnScreen = !AmarShowOnScreen; }
    void Blood_On_Screen() { BloodOnScreen = !BloodOnScreen; }
    void Shoar_Ha() { Shoarha = !Shoarha; }
    void Mute();
    void GoToMainMennu();
    void Quit();

    static void describe(engine::Describe<PauseManager>& d);

private:
    bool back_key_down() const;
    void toggle_menu();                   // enableCanvas and "Canvas_Pause"
    void set_stage_controls(bool enabled) const;
    void flip_time_scale();

    engine::Ref<engine::SceneObject> pause_canvas_, option_texts_, slider_, panel_, shooter_;
    StageControls controls_;
};

}  // namespace mission
