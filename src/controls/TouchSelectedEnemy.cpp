/*
 * Checks each frame whether this object was tapped and, if so, names it as the target.
 */
#include "controls/TouchSelectedEnemy.h"

#include "controls/links.h"
#include "controls/pointers.h"

namespace controls {

void TouchSelectedEnemy::on_frame() {
    if (tapped(object())) set_friend_soldiers_target(world(), object());
}

}  // namespace controls
