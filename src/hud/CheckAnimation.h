#pragma once
// Removes an effect once its animation has played out: when the animator's time in its
// state, counted in loops, exceeds the state's length in seconds. (So a state 2 seconds
// long goes after more than two loops, as the game has always done.)
#include "engine/animation/animator.h"
#include "engine/describe.h"

namespace hud {

class CheckAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void on_frame();
    static void describe(engine::Describe<CheckAnimation>& d) { d.field("animator", &CheckAnimation::animator); }
};

}  // namespace hud
