#pragma once
// A vertical edge (of a brick): whatever ball enters goes back the other way in x.
#include "engine/describe.h"

namespace minigame {

class LeftRightCollider : public engine::Component {
public:
    void on_trigger_enter_2d(engine::Collider2D& other);
    static void describe(engine::Describe<LeftRightCollider>&) {}
};

}  // namespace minigame
