/*
 * Places its object at an offset from a followed object and then faces it toward a target. The
 * position is set before look_at, because the facing depends on where the object stands. The
 * offset is added along the world axes, so it does not swing round when the followed object turns.
 */
#include "controls/CameraFollow.h"

#include "engine/world.h"

namespace controls {

void CameraFollow::on_late_frame() {
    const engine::SceneObject* followed = objectToFollow.get();
    if (!followed) return;
    // Grows only while there is something to follow, and is not reset when objectToFollow changes.
    dis += world().time().delta();
    const engine::Vec3 from = followed->transform().position();
    transform().set_position(from + engine::Vec3(dis + x_distance, dis + y_distance, dis + z_distance));
    // A weighted mean of the two positions: followed at 0 and target at 30 on an axis gives (60 +
    // 0) / 3 = 20.
    if (const engine::SceneObject* target = target_object.get())
        transform().look_at((2.0f * target->transform().position() + from) / 3.0f);
}

void CameraFollow::describe(engine::Describe<CameraFollow>& d) {
    d.field("objectToFollow", &CameraFollow::objectToFollow)
        .field("target_object", &CameraFollow::target_object)
        .field("x_distance", &CameraFollow::x_distance)
        .field("y_distance", &CameraFollow::y_distance)
        .field("z_distance", &CameraFollow::z_distance)
        .field("dis", &CameraFollow::dis);
}

void CameraFollowWithTag::on_late_frame() {
    if (const engine::SceneObject* followed = objectToFollow.get())
        transform().set_position(followed->transform().position() + engine::Vec3(x_distance, y_distance, z_distance));
    if (const engine::SceneObject* target = target_object.get()) transform().look_at(target->transform().position());
}

void CameraFollowWithTag::describe(engine::Describe<CameraFollowWithTag>& d) {
    d.field("objectToFollow", &CameraFollowWithTag::objectToFollow)
        .field("target_object", &CameraFollowWithTag::target_object)
        .field("x_distance", &CameraFollowWithTag::x_distance)
        .field("y_distance", &CameraFollowWithTag::y_distance)
        .field("z_distance", &CameraFollowWithTag::z_distance)
        .field("tag_string", &CameraFollowWithTag::tag_string);
}

}  // namespace controls
