#pragma once
// Turns the object about its own position by the mouse's movement: x degrees about the
// world vertical, y degrees about the world z axis.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class RotateByMouse : public engine::Component {
public:
    engine::Vec3 newp{0.0f};
    engine::Vec3 oldp{0.0f};
    engine::Vec3 deltap{0.0f};

    void on_start();
    void on_frame();
    static void describe(engine::Describe<RotateByMouse>& d);
};

}  // namespace controls
