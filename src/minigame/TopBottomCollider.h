#pragma once
// A horizontal edge (of a brick): whatever ball enters goes back the other way in y.
#include "engine/describe.h"

namespace minigame {

class TopBottomCollider : public engine::Component {
public:
    void on_trigger_enter_2d(engine::Collider2D& other);
    static void describe(engine::Describe<TopBottomCollider>&) {}
};

}  // namespace minigame
