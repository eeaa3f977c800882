/*
 * Shifts an object by a 2D offset, picking the position to change by whether it has a
 * RectTransform.
 */
#include "hud/ui_motion.h"

#include "engine/ui/canvas.h"

namespace hud {

void move_by(engine::SceneObject& o, engine::Vec2 delta) {
    if (auto* rt = o.get_component<engine::RectTransform>()) {
        rt->anchored_position += delta;
        return;
    }
    o.transform().set_local_position(o.transform().local_position() + engine::Vec3(delta, 0));
}

}  // namespace hud
