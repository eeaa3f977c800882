#pragma once
// A point route on a road object that several movers may share.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class RoadWaypoints : public engine::Component {
public:
    std::vector<engine::Vec3> waypoints;
    static void describe(engine::Describe<RoadWaypoints>& d);
};

}  // namespace vehicles
