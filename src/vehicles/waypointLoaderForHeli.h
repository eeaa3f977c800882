#pragma once
// A stage marker for helicopter routes; it holds nothing of its own.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class waypointLoaderForHeli : public engine::Component {
public:

    static void describe(engine::Describe<waypointLoaderForHeli>& d);
};

}  // namespace vehicles
