#pragma once
// A side wall of the field: balls tagged "BallTag" go back the other way in x.
#include "engine/describe.h"

namespace minigame {

class LeftRightWallTrigger : public engine::Component {
public:
    void on_trigger_enter_2d(engine::Collider2D& other);
    static void describe(engine::Describe<LeftRightWallTrigger>&) {}
};

}  // namespace minigame
