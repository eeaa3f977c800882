#include "hud/TargetIconHider.h"

namespace hud {

// An event bound to a scene without its icon does nothing.
void TargetIconHider::Hide() {
    if (engine::SceneObject* o = g.get()) o->set_active(false);
}

void TargetIconHider::Show() {
    if (engine::SceneObject* o = g.get()) o->set_active(true);
}

}  // namespace hud
