#pragma once
// Self-destruct: once armed, the missile bursts in the air a second later.
#include "engine/describe.h"

namespace missiles {

class kill : public engine::Component {
public:
    static constexpr float kDelay = 1;
    static constexpr float kBlastLifetime = 5;

    engine::Ref<engine::SceneObject> KillExp;
    float time = 0;
    bool active = false;

    void SelfKill() { active = true; }
    void on_frame();
    static void describe(engine::Describe<kill>& d);
};

}  // namespace missiles
