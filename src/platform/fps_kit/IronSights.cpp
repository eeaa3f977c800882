/*
 * Places the gun each late frame at its resting position plus the jump offset, and registers the
 * fields of both components.
 */
#include "platform/fps_kit/IronSights.h"

#include "engine/world.h"

namespace platform {

void IronSights::on_create() {
    if (engine::SceneObject* g = gun.get()) gunRestPosition = g->transform().local_position();
}

void IronSights::on_late_frame() {
    // Built from the stored rest, not the current position, so the offset never adds up: -0.1 held
    // for many frames stays 0.1 below.
    if (engine::SceneObject* g = gun.get()) g->transform().set_local_position(gunRestPosition + engine::Vec3(0, jumpAmt, 0));
}

void IronSights::describe(engine::Describe<IronSights>& d) {
    d.field("gun", &IronSights::gun)
        .field("walkStrafeRoll", &IronSights::walkStrafeRoll)
        .field("sprintStrafeRoll", &IronSights::sprintStrafeRoll)
        .field("jumpAmt", &IronSights::jumpAmt)
        .field("gunRestPosition", &IronSights::gunRestPosition);
}

void WorldRecenter::describe(engine::Describe<WorldRecenter>& d) {
    d.field("lastRecenterTime", &WorldRecenter::lastRecenterTime).field("removePrefabRoot", &WorldRecenter::removePrefabRoot);
}

}  // namespace platform
