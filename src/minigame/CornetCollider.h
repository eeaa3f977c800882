#pragma once
// A corner (of a brick): whatever ball enters goes back the way it came.
#include "engine/describe.h"

namespace minigame {

class CornetCollider : public engine::Component {
public:
    void on_trigger_enter_2d(engine::Collider2D& other);
    static void describe(engine::Describe<CornetCollider>&) {}
};

}  // namespace minigame
