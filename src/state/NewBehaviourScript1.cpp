#include "state/NewBehaviourScript1.h"

#include "engine/world.h"
#include "platform/device.h"
#include "state/keys.h"
#include "state/market_links.h"
#include "state/menu_actions.h"

namespace state {

void NewBehaviourScript1::Btn_start() { show_overlay_and_load(world(), "StageBuy"); }
// Leaving a stage restores time scale 1 now, so the old flip would freeze the next screen.
void NewBehaviourScript1::Btn_Stages() {
    world().time().set_scale(1);
    world().load_scene("stages_UI");
}
void NewBehaviourScript1::Btn_rahnama() { show_overlay_and_load(world(), "rahnama"); }
void NewBehaviourScript1::Btn_sazandegan() { show_overlay_and_load(world(), "sazandegan"); }
void NewBehaviourScript1::about_us_main() { show_overlay_and_load(world(), "about_us"); }
void NewBehaviourScript1::Btn_paus() { show_overlay_and_load(world(), "Pause_scene"); }
void NewBehaviourScript1::Btn_main_munu() {
    world().time().set_scale(1);
    show_overlay_and_load(world(), "MY_UI");
}
void NewBehaviourScript1::Btn_main_munu_in_Stages() { show_overlay_and_load(world(), "MY_UI"); }
void NewBehaviourScript1::Btn_GraphicSetting() { show_overlay_and_load(world(), "GraphicSetting"); }
void NewBehaviourScript1::Show_Kadr_Confirm_Reset() { show_reset_confirmation(world(), true); }
void NewBehaviourScript1::Cancel_Kadr_Confirm_Reset() { show_reset_confirmation(world(), false); }

void NewBehaviourScript1::ResetAllLevels() {
    for (int n = 1; n <= 9; ++n) world().store().set_int(keys::new_level_save(n), 1);
    world().load_scene("stages_UI");
}

void NewBehaviourScript1::Btn_quit() {
    market::open(world(), market::AppPage, market::OtherGame);
    platform::device(world()).quit();
}

void NewBehaviourScript1::strat() { set_quality_level(world(), 0); }

void NewBehaviourScript1::describe(engine::Describe<NewBehaviourScript1>& d) {
    d.op("Btn_start", &NewBehaviourScript1::Btn_start)
        .op("Btn_Stages", &NewBehaviourScript1::Btn_Stages)
        .op("Btn_rahnama", &NewBehaviourScript1::Btn_rahnama)
        .op("Btn_sazandegan", &NewBehaviourScript1::Btn_sazandegan)
        .op("about_us_main", &NewBehaviourScript1::about_us_main)
        .op("Btn_paus", &NewBehaviourScript1::Btn_paus)
        .op("Btn_main_munu", &NewBehaviourScript1::Btn_main_munu)
        .op("Btn_main_munu_in_Stages", &NewBehaviourScript1::Btn_main_munu_in_Stages)
        .op("Btn_GraphicSetting", &NewBehaviourScript1::Btn_GraphicSetting)
        .op("Show_Kadr_Confirm_Reset", &NewBehaviourScript1::Show_Kadr_Confirm_Reset)
        .op("Cancel_Kadr_Confirm_Reset", &NewBehaviourScript1::Cancel_Kadr_Confirm_Reset)
        .op("ResetAllLevels", &NewBehaviourScript1::ResetAllLevels)
        .op("Btn_quit", &NewBehaviourScript1::Btn_quit)
        .op("strat", &NewBehaviourScript1::strat)
        .op("select_stage", &NewBehaviourScript1::select_stage);
}

}  // namespace state
