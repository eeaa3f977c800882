/*
 * Runs the menu buttons and the twelve-stage list. Progress is one stored number, the highest open
 * stage: on_start turns it into hidden or shown lock pictures, and LoadLevel compares the
 * requested stage with it before loading.
 */
#include "state/ChangeLevelUI.h"

#include <algorithm>

#include "engine/world.h"
#include "platform/device.h"
#include "state/keys.h"
#include "state/menu_actions.h"
#include "state/widgets.h"

namespace state {
namespace {
constexpr int Twelve = 12;

void set_lock_picture(engine::World& world, int n, bool shown) {
    ui::set_enabled(ui::image_in_children(world.find("stage_" + std::to_string(n) + "Locked")), shown);
}
}  // namespace

void ChangeLevelUI::on_start() {
    engine::Store& store = world().store();
    set_quality_level(world(), 0);
    // Comes before the key check, so a player who owns all stages never falls into the first-run
    // branch.
    if (store.get_string(keys::OpenAllStages) == keys::True) store.set_int(keys::SavedLevel, Twelve);
    // On a first run only stage 1 is recorded, and the lock pictures stay as the scene has them.
    if (!store.has_key(keys::SavedLevel)) {
        store.set_int(keys::SavedLevel, 1);
        return;
    }
    const int saved = store.get_int(keys::SavedLevel);
    // Only the twelve pictures exist, whatever number is stored.
    for (int n = 1; n <= std::min(saved, Twelve); ++n) set_lock_picture(world(), n, false);
    // With 3 saved, pictures 1 to 3 are hidden and 4 to 12 shown. The max keeps a negative number
    // from naming stages below 1.
    if (saved <= 11)
        for (int n = std::max(saved + 1, 1); n <= Twelve; ++n) set_lock_picture(world(), n, true);
}

void ChangeLevelUI::LoadLevel(int LevelNumber) {
    engine::Store& store = world().store();
    // With 5 saved, a request for 5 loads "stage_5" and one for 6 does nothing.
    if (store.has_key(keys::SavedLevel) && store.get_int(keys::SavedLevel) >= LevelNumber)
        show_overlay_and_load(world(), "stage_" + std::to_string(LevelNumber));
    if (LevelNumber == 1) show_overlay_and_load(world(), "stage_1");  // stage 1 is always open
}

void ChangeLevelUI::Btn_Stages() { world().load_scene("stages_UI"); }
void ChangeLevelUI::Btn_main_munu() { show_overlay_and_load(world(), "MY_UI"); }

void ChangeLevelUI::ResetAllLevels() {
    world().store().set_int(keys::new_level_save(1), 1);
    world().load_scene("stages_UI");
}

void ChangeLevelUI::Btn_quit() { platform::device(world()).quit(); }

void ChangeLevelUI::describe(engine::Describe<ChangeLevelUI>& d) {
    describe_buttons(d);
    d.op("Btn_Stages", &ChangeLevelUI::Btn_Stages)
        .op("Btn_main_munu", &ChangeLevelUI::Btn_main_munu)
        .op("ResetAllLevels", &ChangeLevelUI::ResetAllLevels)
        .op("Btn_quit", &ChangeLevelUI::Btn_quit)
        .op("LoadLevel", &ChangeLevelUI::LoadLevel);
}

}  // namespace state
