#pragma once
// A point route held on the mover itself. The editor draws it; nothing runs in play.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class WaypointDrawer : public engine::Component {
public:
    std::vector<engine::Vec3> waypoints;
    static void describe(engine::Describe<WaypointDrawer>& d);
};

}  // namespace vehicles
