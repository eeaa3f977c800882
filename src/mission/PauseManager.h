#pragma once
// The stage pause menu "Canvas_Pause": the pause and resume buttons, display options,
// mute, leaving the stage, and the back key. Every way of resuming gives back a running
// game with the joystick, radar and target lock as they were when the menu opened.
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
    void RadarEnable();
    void AmarEnable();
    void Blood_On_Screen() { BloodOnScreen = !BloodOnScreen; }
    void Shoar_Ha() { Shoarha = !Shoarha; }
    void Mute();
    void GoToMainMennu();
    void Quit();

    static void describe(engine::Describe<PauseManager>& d);

    static constexpr const char* On = "روشن";
    static constexpr const char* Off = "خاموش";

private:
    bool back_key_down() const;
    void toggle_pause();  // opens the menu or closes it, whichever it is not
    void pause_game();
    void resume_game();
    void set_time_scale(float scale);
    void show_options() const;  // the on/off state beside "صدا", "رادار" and "آمار"

    // What the pause found switched on, given back on resume.
    struct Before {
        bool joystick = true, lock = true;
    } before_;
    engine::Ref<engine::SceneObject> pause_canvas_, option_texts_, slider_, panel_, shooter_;
    engine::Ref<engine::SceneObject> sound_state_, radar_state_, amar_state_;
    StageControls controls_;
};

}  // namespace mission
