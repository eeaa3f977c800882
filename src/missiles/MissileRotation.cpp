/*
 * Scales the roll by frame time, so ZRotation_Speed gives the same turn per second at any frame
 * rate.
 */
#include "missiles/MissileRotation.h"

#include "engine/world.h"

namespace missiles {

void MissileRotation::on_frame() { transform().rotate({0, 0, ZRotation_Speed * world().time().delta()}, engine::Space::Self); }

void MissileRotation::describe(engine::Describe<MissileRotation>& d) {
    d.field("ZRotation_Speed", &MissileRotation::ZRotation_Speed);
}

}  // namespace missiles
