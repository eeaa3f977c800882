/*
 * Moves and turns object_to_move each frame according to four flags. The button commands go
 * through set, so they leave at most one flag on, but on_frame tests each flag on its own and
 * flags set directly add up. Without a target object nothing happens.
 */
#include "vehicles/CarMoverOv.h"

#include "engine/world.h"

namespace vehicles {

void CarMoverOv::on_frame() {
    engine::SceneObject* o = object_to_move.get();
    if (!o) return;
    const float dt = world().time().delta();
    engine::Transform& t = o->transform();
    // Taken before the turn, so a turn affects movement from the next frame; speed 20 at dt 0.02
    // gives 0.4 units.
    const engine::Vec3 step = t.forward() * (static_cast<float>(speed) * dt);
    if (forward) t.set_position(t.position() + step);
    if (backward) t.set_position(t.position() - step);
    if (right) t.rotate({0, static_cast<float>(turnspeed) * dt, 0});
    if (left) t.rotate({0, -static_cast<float>(turnspeed) * dt, 0});
}

void CarMoverOv::describe(engine::Describe<CarMoverOv>& d) {
    d.field("object_to_move", &CarMoverOv::object_to_move)
        .field("speed", &CarMoverOv::speed)
        .field("turnspeed", &CarMoverOv::turnspeed)
        .field("forward", &CarMoverOv::forward)
        .field("backward", &CarMoverOv::backward)
        .field("right", &CarMoverOv::right)
        .field("left", &CarMoverOv::left)
        .op("go_forward", &CarMoverOv::go_forward)
        .op("go_backward", &CarMoverOv::go_backward)
        .op("rotate_right", &CarMoverOv::rotate_right)
        .op("rotate_left", &CarMoverOv::rotate_left)
        .op("stop_move", &CarMoverOv::stop_move)
        .op("false_all", &CarMoverOv::false_all);
}

}  // namespace vehicles
