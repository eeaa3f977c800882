#include "mission/PauseManager.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/ui/graphics.h"
#include "platform/RtlText.h"
#include "platform/device.h"
#include "state/PauseManagerOrvel.h"

namespace mission {

void PauseManager::on_start() {
    engine::World& w = world();
    pause_canvas_ = w.find("Canvas_Pause");
    option_texts_ = w.find("TextOnOffOptions");
    slider_ = w.find("BtnSlider");
    panel_ = w.find("Panel_Amar");
    shooter_ = w.find("ShooterTankPowerFire");
    controls_.find(w);
}

bool PauseManager::back_key_down() const {
    const auto* input = world().service<engine::Input>();
    return input && input->get_key_down("escape");
}

void PauseManager::toggle_menu() {
    enableCanvas = !enableCanvas;
    set_canvas_enabled(pause_canvas_.get(), enableCanvas);
}

void PauseManager::set_stage_controls(bool enabled) const {
    controls_.set_joystick(enabled);
    controls_.set_radar(enabled);
    controls_.set_target_lock(enabled);
}

// The health bars and the joystick read the shared flag, so it follows the time scale.
void PauseManager::flip_time_scale() {
    engine::Time& time = world().time();
    time.set_scale(time.scale() == 0 ? 1.0f : 0.0f);
    state::PauseManagerOrvel::IsPaused(world()) = time.scale() == 0;
}

// A button pressed in the frame the back key went down runs its steps twice, so the back
// key's own toggle in on_frame leaves the menu in the state the player asked for.
void PauseManager::MainPause() {
    const int runs = back_key_down() ? 2 : 1;
    for (int i = 0; i < runs; ++i) {
        toggle_menu();
        set_stage_controls(false);
        flip_time_scale();
    }
}

void PauseManager::MainPauseInContinue() {
    toggle_menu();
    set_stage_controls(true);
    controls_.set_radar(RadarShowOnScreen);
    set_image_enabled(slider_.get(), AmarShowOnScreen);
    set_image_enabled(panel_.get(), AmarShowOnScreen);
    flip_time_scale();
    if (back_key_down()) {
        toggle_menu();
        set_stage_controls(true);
        flip_time_scale();
    }
}

void PauseManager::MainPause_In_Amoozeshi() {
    toggle_menu();
    if (engine::SceneObject* o = option_texts_.get()) {
        if (auto* t = o->get_component<platform::RtlText>()) t->set_enabled(enableCanvas);
        if (auto* t = o->get_component<engine::Text>()) t->set_enabled(enableCanvas);
    }
    set_stage_controls(false);
    flip_time_scale();
    if (back_key_down()) {
        toggle_menu();
        set_stage_controls(false);
        flip_time_scale();
    }
}

void PauseManager::Pause() { flip_time_scale(); }

void PauseManager::Mute() {
    if (auto* source = shooter_ ? shooter_->get_component<engine::AudioSource>() : nullptr)
        source->set_enabled(MuteAllSound);
    MuteAllSound = !MuteAllSound;
}

void PauseManager::GoToMainMennu() { leave_stage(world(), "stages_UI"); }

void PauseManager::Quit() { platform::device(world()).quit(); }

void PauseManager::on_frame() {
    if (!back_key_down()) return;
    toggle_menu();
    flip_time_scale();
}

void PauseManager::describe(engine::Describe<PauseManager>& d) {
    d.field("enableCanvas", &PauseManager::enableCanvas)
        .field("enableMusic", &PauseManager::enableMusic)
        .field("TempBool", &PauseManager::TempBool)
        .field("MuteAllSound", &PauseManager::MuteAllSound)
        .field("RadarShowOnScreen", &PauseManager::RadarShowOnScreen)
        .field("AmarShowOnScreen", &PauseManager::AmarShowOnScreen)
        .field("BloodOnScreen", &PauseManager::BloodOnScreen)
        .field("Shoarha", &PauseManager::Shoarha)
        .field("Hu", &PauseManager::Hu)
        .field("rree", &PauseManager::rree)
        .field("canvas", &PauseManager::canvas)
        .op("MainPause", &PauseManager::MainPause)
        .op("MainPauseInContinue", &PauseManager::MainPauseInContinue)
        .op("MainPause_In_Amoozeshi", &PauseManager::MainPause_In_Amoozeshi)
        .op("Pause", &PauseManager::Pause)
        .op("RadarEnable", &PauseManager::RadarEnable)
        .op("AmarEnable", &PauseManager::AmarEnable)
        .op("Blood_On_Screen", &PauseManager::Blood_On_Screen)
        .op("Shoar_Ha", &PauseManager::Shoar_Ha)
        .op("Mute", &PauseManager::Mute)
        .op("GoToMainMennu", &PauseManager::GoToMainMennu)
        .op("Quit", &PauseManager::Quit);
}

}  // namespace mission
