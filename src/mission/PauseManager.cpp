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
    if (engine::SceneObject* menu = pause_canvas_.get()) {
        sound_state_ = menu->transform().find("Btn_Mute/State");
        radar_state_ = menu->transform().find("Btn_Radar/State");
        amar_state_ = menu->transform().find("Btn_Amar/State");
    }
    show_options();
}

bool PauseManager::back_key_down() const {
    const auto* input = world().service<engine::Input>();
    return input && input->get_key_down("escape");
}

void PauseManager::set_time_scale(float scale) {
    world().time().set_scale(scale);
    // The health bars and the joystick read the shared flag, so it follows the time scale.
    state::PauseManagerOrvel::IsPaused(world()) = scale == 0;
}

void PauseManager::toggle_pause() {
    if (enableCanvas) resume_game();
    else pause_game();
}

// The options start from what the stage shows, so resuming keeps it unless the player
// switches an option off in the menu.
void PauseManager::pause_game() {
    before_ = {controls_.joystick_on(), controls_.target_lock_on()};
    RadarShowOnScreen = controls_.radar_on();
    const auto* stats = panel_ ? panel_->get_component<engine::Image>() : nullptr;
    AmarShowOnScreen = stats && stats->enabled();
    enableCanvas = true;
    set_canvas_enabled(pause_canvas_.get(), true);
    controls_.set_joystick(false);
    controls_.set_radar(false);
    controls_.set_target_lock(false);
    set_time_scale(0);
    show_options();
}

void PauseManager::resume_game() {
    enableCanvas = false;
    set_canvas_enabled(pause_canvas_.get(), false);
    controls_.set_joystick(before_.joystick);
    controls_.set_target_lock(before_.lock);
    controls_.set_radar(RadarShowOnScreen);
    set_image_enabled(slider_.get(), AmarShowOnScreen);
    set_image_enabled(panel_.get(), AmarShowOnScreen);
    // The panel's figures come and go with it, or a hidden panel would leave them on screen.
    if (engine::SceneObject* panel = panel_.get()) {
        for (engine::SceneObject* figure : panel->transform().children())
            if (auto* t = figure->get_component<platform::RtlText>()) t->set_enabled(AmarShowOnScreen);
    }
    set_time_scale(1);
}

// A button pressed in the frame the back key went down runs twice, so the back key's own
// toggle in on_frame leaves the menu in the state the player asked for.
void PauseManager::MainPause() {
    const int runs = back_key_down() ? 2 : 1;
    for (int i = 0; i < runs; ++i) toggle_pause();
}

void PauseManager::MainPauseInContinue() { MainPause(); }

void PauseManager::MainPause_In_Amoozeshi() {
    MainPause();
    if (engine::SceneObject* o = option_texts_.get()) {
        if (auto* t = o->get_component<platform::RtlText>()) t->set_enabled(enableCanvas);
        if (auto* t = o->get_component<engine::Text>()) t->set_enabled(enableCanvas);
    }
}

// Lets the game run behind the menu, or stops it again; closing the menu always runs it.
// Only the clock: the shared pause flag stays with the menu, so the tutorial's pause keeps
// the joystick and the health bars on screen under the help that points at them.
void PauseManager::Pause() { world().time().set_scale(world().time().scale() == 0 ? 1.0f : 0.0f); }

void PauseManager::RadarEnable() {
    RadarShowOnScreen = !RadarShowOnScreen;
    show_options();
}

void PauseManager::AmarEnable() {
    AmarShowOnScreen = !AmarShowOnScreen;
    show_options();
}

void PauseManager::show_options() const {
    const auto state = [](bool on) { return on ? On : Off; };
    for (auto [label, on] : {std::pair{sound_state_.get(), !MuteAllSound},
                             std::pair{radar_state_.get(), RadarShowOnScreen},
                             std::pair{amar_state_.get(), AmarShowOnScreen}})
        if (auto* t = label ? label->get_component<platform::RtlText>() : nullptr) t->set_text(state(on));
}

void PauseManager::Mute() {
    if (auto* source = shooter_ ? shooter_->get_component<engine::AudioSource>() : nullptr)
        source->set_enabled(MuteAllSound);
    MuteAllSound = !MuteAllSound;
    show_options();
}

void PauseManager::GoToMainMennu() { leave_stage(world(), "stages_UI"); }

void PauseManager::Quit() { platform::device(world()).quit(); }

void PauseManager::on_frame() {
    if (back_key_down()) toggle_pause();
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
