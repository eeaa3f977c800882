/*
 * Passes main-menu clicks on to the helpers in menu_actions. Six handlers load a fixed scene
 * behind the loading overlay; the two Kadr handlers switch the reset confirmation on or off and
 * stay in the current scene. No handler keeps state here.
 */
#include "state/MainMenuButtons.h"

#include "engine/world.h"
#include "state/menu_actions.h"

namespace state {

void MainMenuButtons::Btn_start() { show_overlay_and_load(world(), "StageBuy"); }
void MainMenuButtons::Btn_rahnama() { show_overlay_and_load(world(), "rahnama"); }
void MainMenuButtons::Btn_sazandegan() { show_overlay_and_load(world(), "sazandegan"); }
void MainMenuButtons::about_us_main() { show_overlay_and_load(world(), "about_us"); }
void MainMenuButtons::Btn_paus() { show_overlay_and_load(world(), "Pause_scene"); }
void MainMenuButtons::Btn_main_munu_in_Stages() { show_overlay_and_load(world(), "MY_UI"); }
void MainMenuButtons::Show_Kadr_Confirm_Reset() { show_reset_confirmation(world(), true); }
void MainMenuButtons::Cancel_Kadr_Confirm_Reset() { show_reset_confirmation(world(), false); }

}  // namespace state
