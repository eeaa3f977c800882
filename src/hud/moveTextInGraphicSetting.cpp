#include "hud/moveTextInGraphicSetting.h"

#include "hud/ui_motion.h"

namespace hud {

// At speedup 20, a frame of 0.05 s moves the caption by 1 unit.
void moveTextInGraphicSetting::on_frame() {
    if (engine::SceneObject* o = TextRight2Left.get())
        move_by(*o, engine::Vec2(static_cast<float>(speedup) * world().time().delta(), 0));
}

}  // namespace hud
