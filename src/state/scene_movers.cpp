/*
 * Menu navigation: a timed change of scene, button operations and quit handlers that end in a
 * scene load or in closing the application. GotoLevel also pauses and resumes, moving the audio
 * listener and the time scale together. Both belong to the world rather than to the component, so
 * a pause lasts until HidePauseMenu or LoadLevel undoes it.
 */
#include "state/scene_movers.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"
#include "platform/device.h"
#include "state/PauseManagerOrvel.h"

namespace state {

void NextUI::on_frame() {
    t += world().time().delta();
    // With WaitTime 3 and frames of 0.5 s, the sixth frame brings t to 3.0 and loads. t keeps
    // growing afterwards, so requested_ is what stops a second request.
    if (t >= WaitTime && !requested_) {
        requested_ = true;
        world().load_scene(NextScene);
    }
}

void NextUI::describe(engine::Describe<NextUI>& d) {
    d.field("WaitTime", &NextUI::WaitTime).field("NextScene", &NextUI::NextScene).field("t", &NextUI::t);
}

engine::Routine TimeToGoNextLeve::go() {
    co_await engine::wait_seconds(3);
    world().load_scene("My_UI");
}

void ReturnToBack::BackPress_() { world().load_scene("MY_UI"); }

void GotoLevel::LoadLevel(std::string LevelName) {
    // Undoes showPauseMenu before leaving, so a level chosen from the pause menu does not rely on
    // the scene load to restart time and sound.
    world().time().set_scale(1);
    engine::audio(world()).set_listener_paused(false);
    PauseManagerOrvel::IsPaused(world()) = false;
    world().load_scene(LevelName);
}

void GotoLevel::showPauseMenu(engine::Ref<engine::SceneObject> go) {
    engine::audio(world()).set_listener_paused(true);
    world().time().set_scale(0);
    // Without a menu object the game is still paused; only the display is skipped.
    if (go) go->set_active(true);
}

void GotoLevel::HidePauseMenu(engine::Ref<engine::SceneObject> go) {
    engine::audio(world()).set_listener_paused(false);
    world().time().set_scale(1);
    if (go) go->set_active(false);
}

void GotoLevel::SetTrue(engine::Ref<engine::SceneObject> go) {
    if (go) go->set_active(true);
}

void GotoLevel::Btn_quit() { platform::device(world()).quit(); }

void GotoLevel::describe(engine::Describe<GotoLevel>& d) {
    d.op("LoadLevel", &GotoLevel::LoadLevel)
        .op("showPauseMenu", &GotoLevel::showPauseMenu)
        .op("HidePauseMenu", &GotoLevel::HidePauseMenu)
        .op("SetTrue", &GotoLevel::SetTrue)
        .op("Btn_quit", &GotoLevel::Btn_quit);
}

void ApplicationManager::Quit() { platform::device(world()).quit(); }

void loaind_code::Continu() { world().load_scene("Stage__1"); }
void loaind_code::OburAzStage() { world().load_scene("stages_UI"); }
void loaind_code::MainMenu() {
    // The picture is switched on before the load is requested; when none is assigned the load goes
    // ahead all the same.
    if (pic_loding) pic_loding->set_active(true);
    world().load_scene("MY_UI");
}

void loaind_code::describe(engine::Describe<loaind_code>& d) {
    d.field("pic_loding", &loaind_code::pic_loding)
        .field("continu", &loaind_code::continu)
        .field("obur_az_stage", &loaind_code::obur_az_stage)
        .field("main_menu", &loaind_code::main_menu)
        .op("Continu", &loaind_code::Continu)
        .op("OburAzStage", &loaind_code::OburAzStage)
        .op("MainMenu", &loaind_code::MainMenu);
}

}  // namespace state
