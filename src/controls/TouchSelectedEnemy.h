#pragma once
// A tapped enemy becomes the target of every friendly soldier.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class TouchSelectedEnemy : public engine::Component {
public:
    void on_frame();
};

}  // namespace controls
