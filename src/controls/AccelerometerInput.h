#pragma once
// Tilt input: moves the object in its own frame by the device acceleration (in g) each
// frame, unscaled by time.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class AccelerometerInput : public engine::Component {
public:
    void on_frame();
};

}  // namespace controls
