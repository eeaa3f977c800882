#pragma once
// Small components that move between menu scenes.
#include <string>

#include "engine/describe.h"

namespace state {

// After WaitTime seconds, loads NextScene (once).
class NextUI : public engine::Component {
public:
    float WaitTime = 3;
    std::string NextScene = "MY_UI";
    float t = 0;  // seconds waited so far
    void on_frame();
    static void describe(engine::Describe<NextUI>& d);

private:
    bool requested_ = false;  // a missing scene is reported once, not every frame
};

// Three seconds after start, the main menu.
class TimeToGoNextLeve : public engine::Component {
public:
    void on_start() { start_routine(go()); }

private:
    engine::Routine go();
};

class ReturnToBack : public engine::Component {
public:
    void BackPress_();
    static void describe(engine::Describe<ReturnToBack>& d) { d.op("BackPress_", &ReturnToBack::BackPress_); }
};

class GotoLevel : public engine::Component {
public:
    // Time scale 1, listener un-paused and the pause flag clear, then the scene.
    void LoadLevel(std::string LevelName);
    // Pause helpers without the flag: the listener paused, time scale 0 and the menu on;
    // and back.
    void showPauseMenu(engine::Ref<engine::SceneObject> go);
    void HidePauseMenu(engine::Ref<engine::SceneObject> go);
    void SetTrue(engine::Ref<engine::SceneObject> go);
    void Btn_quit();
    static void describe(engine::Describe<GotoLevel>& d);
};

class ApplicationManager : public engine::Component {
public:
    void Quit();
    static void describe(engine::Describe<ApplicationManager>& d) { d.op("Quit", &ApplicationManager::Quit); }
};

// The choice after the demo stage: go on, back to the list, or the main menu. The three
// buttons' click lists call Continu, OburAzStage and MainMenu.
class loaind_code : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pic_loding, continu, obur_az_stage, main_menu;
    void Continu();
    void OburAzStage();
    void MainMenu();
    static void describe(engine::Describe<loaind_code>& d);
};

}  // namespace state
