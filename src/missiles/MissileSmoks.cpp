/*
 * Activates the smoke objects in the list that still resolve, and skips references that come back
 * null.
 */
#include "missiles/MissileSmoks.h"

namespace missiles {

void MissileSmoks::EnableSmokes() {
    for (const auto& s : smokes)
        if (engine::SceneObject* o = s.get()) o->set_active(true);
}

void MissileSmoks::describe(engine::Describe<MissileSmoks>& d) {
    d.field("smokes", &MissileSmoks::smokes).op("EnableSmokes", &MissileSmoks::EnableSmokes);
}

}  // namespace missiles
