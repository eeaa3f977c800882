#pragma once
// A missile's smoke trails, lit together by the scene or an animation.
#include <vector>

#include "engine/describe.h"

namespace missiles {

class MissileSmoks : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> smokes;
    void EnableSmokes();
    static void describe(engine::Describe<MissileSmoks>& d);
};

}  // namespace missiles
