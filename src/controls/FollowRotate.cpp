/*
 * Copies the local rotation, so the world headings agree only if both parents are turned alike.
 */
#include "controls/FollowRotate.h"

#include "engine/world.h"

namespace controls {

void FollowRotate::on_late_frame() {
    if (!go) go = world().find(kVehicle);
    if (const engine::SceneObject* vehicle = go.get()) transform().set_local_rotation(vehicle->transform().local_rotation());
}

}  // namespace controls
