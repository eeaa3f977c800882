/*
 * Polls for a tap each frame and hands this object to both launcher links.
 */
#include "controls/mousedown.h"

#include "controls/links.h"
#include "controls/pointers.h"

namespace controls {

void mousedown::on_frame() {
    if (!tapped(object())) return;
    fire_friend_launcher(world(), object());
    rearm_enemy_launcher(object());
}

}  // namespace controls
