/*
 * Applies h and v on each frame; a touch may update them first, unfiltered.
 */
#include "controls/TouchInput.h"

namespace controls {

void TouchInput::on_frame() {
    if (read_touch()) take_step(Correct_touch);
    if (h != 0) transform().rotate({0, h, 0});
    if (v != 0) transform().rotate({-v, 0, 0});
}

}  // namespace controls
