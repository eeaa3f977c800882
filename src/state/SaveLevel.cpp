/*
 * Writes and reads the "NewLevel" + N + "Save" flags, where 1 means open. SaveLevel and
 * SaveLevelReset write them, HideLoced reads them at its own start.
 */
#include "state/SaveLevel.h"

#include "engine/world.h"
#include "state/keys.h"
#include "state/widgets.h"

namespace state {
namespace {
// Guards the flag keys: a number outside 1 to 9 neither writes a flag nor hides a picture.
bool in_list(int n) { return n >= 1 && n <= 9; }
}  // namespace

void SaveLevel::on_create() {
    if (number == 1) world().store().set_int(keys::new_level_save(1), 1);
}

void SaveLevel::on_start() {
    if (number != 1 && in_list(number)) world().store().set_int(keys::new_level_save(number), 1);
}

void SaveLevelReset::on_start() {
    for (int n = 1; n <= 9; ++n) world().store().set_int(keys::new_level_save(n), 0);
}

// With number 4 and "NewLevel4Save" at 1, the image on "stage_4Locked" is disabled; with any other
// value it is left as it was.
void HideLoced::on_start() {
    if (!in_list(number) || world().store().get_int(keys::new_level_save(number)) != 1) return;
    ui::set_enabled(ui::image_on(world().find("stage_" + std::to_string(number) + "Locked")), false);
}

}  // namespace state
