/*
 * Spawns a burst of copies when a Fire1 press picks something under the mouse.
 */
#include "controls/SelectByMouse.h"

#include "controls/pointers.h"

namespace controls {

void SelectByMouse::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    // pick stands last so that it runs only on the frame of a press.
    if (!input || !input->get_button_down("Fire1") || !pick(world(), input->mouse_position())) return;
    for (int i = 0; i < 10; ++i) world().instantiate(particle, transform().position(), transform().rotation());
}

}  // namespace controls
