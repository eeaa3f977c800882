#pragma once
// A smoke that goes 25 s after it appears.
#include "engine/describe.h"
#include "engine/world.h"

namespace damage {

class delayDestroyedSmoke : public engine::Component {
public:
    void on_create() { world().remove(object(), 25.0f); }
    static void describe(engine::Describe<delayDestroyedSmoke>&) {}
};

}  // namespace damage
