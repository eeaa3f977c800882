#pragma once
// A test shooter: while W is held, fires a copy of `bulletPrefab` forward every frame.
// A test key, so it works only in games run with dev keys.
#include "engine/describe.h"

namespace vehicles {

class shooter : public engine::Component {
public:
    static constexpr float kShotSpeed = 2000;
    engine::Ref<engine::SceneObject> bulletPrefab;

    void on_frame();
    static void describe(engine::Describe<shooter>& d);
};

}  // namespace vehicles
