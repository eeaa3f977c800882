#pragma once
// A click that hits anything sprays ten copies of `particle` from this object.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class SelectByMouse : public engine::Component {
public:
    engine::Ref<engine::SceneObject> particle;

    void on_frame();
    static void describe(engine::Describe<SelectByMouse>& d) { d.field("particle", &SelectByMouse::particle); }
};

}  // namespace controls
