#include "state/test_scene_links.h"

#include "engine/log.h"
#include "engine/world.h"
#include "state/widgets.h"

namespace state {

void LoadLevel::on_gui(engine::Gui&) { world().load_scene("Anti Missile"); }

void menuTest::on_pointer_down(const engine::PointerEvent&) { world().load_scene("Anti Missile"); }

void ChangeLevelButton::on_gui(engine::Gui&) {
    if (btnTexture.empty()) {
        engine::log_once("ChangeLevelButton.texture", engine::LogLevel::Error, "Please assign a texture on the inspector");
        return;
    }
    // Hand-over: draw btnTexture with gui.button at (10, 10) in its own size and log
    // "Clicked the button with an image" when pressed.
}

void StringArray::ChangeNote(int ind) {
    if (ind < 0 || ind >= static_cast<int>(Notes.size())) return;  // no such note
    ui::show(&object(), Notes[static_cast<size_t>(ind)]);
}

}  // namespace state
