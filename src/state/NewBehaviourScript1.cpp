/*
 * Handles the clicks of the second main menu: stage list, main menu, graphics settings, level
 * flags and quitting. The two handlers that leave a stage set the time scale before asking for the
 * scene; the others leave it alone.
 */
#include "state/NewBehaviourScript1.h"

#include "engine/world.h"
#include "platform/device.h"
#include "state/keys.h"
#include "state/market_links.h"
#include "state/menu_actions.h"

namespace state {

// Leaving a stage restores time scale 1 now, so the old flip would freeze the next screen.
void NewBehaviourScript1::Btn_Stages() {
    world().time().set_scale(1);
    world().load_scene("stages_UI");
}
void NewBehaviourScript1::Btn_main_munu() {
    world().time().set_scale(1);
    show_overlay_and_load(world(), "MY_UI");
}
void NewBehaviourScript1::Btn_GraphicSetting() { show_overlay_and_load(world(), "GraphicSetting"); }

// Writes 1 to "NewLevel1Save" through "NewLevel9Save", the value Stages::is_open reads as open,
// then loads the list so its start step reads the new flags.
void NewBehaviourScript1::ResetAllLevels() {
    for (int n = 1; n <= 9; ++n) world().store().set_int(keys::new_level_save(n), 1);
    world().load_scene("stages_UI");
}

// The link goes first because quit ends the session; its result is ignored, so a link that fails
// to open does not stop the quit.
void NewBehaviourScript1::Btn_quit() {
    market::open(world(), market::AppPage, market::OtherGame);
    platform::device(world()).quit();
}

void NewBehaviourScript1::strat() { set_quality_level(world(), 0); }

void NewBehaviourScript1::describe(engine::Describe<NewBehaviourScript1>& d) {
    describe_buttons(d);
    d.op("Btn_Stages", &NewBehaviourScript1::Btn_Stages)
        .op("Btn_main_munu", &NewBehaviourScript1::Btn_main_munu)
        .op("Btn_GraphicSetting", &NewBehaviourScript1::Btn_GraphicSetting)
        .op("ResetAllLevels", &NewBehaviourScript1::ResetAllLevels)
        .op("Btn_quit", &NewBehaviourScript1::Btn_quit)
        .op("strat", &NewBehaviourScript1::strat)
        .op("select_stage", &NewBehaviourScript1::select_stage);
}

}  // namespace state
