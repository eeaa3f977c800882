#pragma once
// Holds a missile's smoke trail, inactive until the missile launches.
#include "engine/describe.h"

namespace missiles {

class smoke : public engine::Component {
public:
    engine::Ref<engine::SceneObject> smokeOfMissile;
    static void describe(engine::Describe<smoke>& d);
};

}  // namespace missiles
