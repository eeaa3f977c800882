#pragma once
// A stage marker for ship routes; it holds nothing of its own.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class waypointLoaderForShip : public engine::Component {
public:

    static void describe(engine::Describe<waypointLoaderForShip>& d);
};

}  // namespace vehicles
