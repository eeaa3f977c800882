#pragma once
// Stage HUD set-up: looks up the enemy paths at start and keeps nothing of them.
#include "engine/describe.h"

namespace hud {

class hudManage : public engine::Component {
public:
    void on_start();
    static void describe(engine::Describe<hudManage>&) {}
};

}  // namespace hud
