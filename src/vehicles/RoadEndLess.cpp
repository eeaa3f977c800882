#include "vehicles/RoadEndLess.h"

#include "engine/world.h"

namespace vehicles {

void RoadEndLess::on_frame() {
    // Moving a piece by one length would stack it on its neighbour; the front of the row
    // is a whole row's length ahead.
    const float row = RoadLength * static_cast<float>(RoadPieces.size());
    const float step = RoadSpeed * world().time().delta();
    for (const auto& piece : RoadPieces) {
        engine::SceneObject* o = piece.get();
        if (!o) continue;
        engine::Vec3 p = o->transform().position();
        p.z -= step;
        if (p.z < -RoadLength / 2) p.z += row;
        o->transform().set_position(p);
    }
}

void RoadEndLess::describe(engine::Describe<RoadEndLess>& d) { d.field("RoadPieces", &RoadEndLess::RoadPieces); }

}  // namespace vehicles
