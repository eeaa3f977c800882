/*
 * Scales the step by frame time, so a speedup of 20 moves 2 units in 0.1 seconds at any frame
 * rate.
 */
#include "hud/ScrollSazandegan.h"

#include "hud/ui_motion.h"

namespace hud {

void ScrollSazandegan::on_frame() {
    if (engine::SceneObject* o = matnSazandegan.get())
        move_by(*o, engine::Vec2(0, static_cast<float>(speedup) * world().time().delta()));
}

}  // namespace hud
