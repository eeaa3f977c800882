#pragma once
#include <vector>

#include "engine/world.h"

namespace engine {

class Animation;
class Animator;

// The frame's animation phase: after on_late_frame, every active Animation and Animator
// advances by the scaled frame time, in creation order.
class AnimationSystem : public System {
public:
    void after_update(World& world) override;

private:
    std::vector<Animation*> animations_;  // this frame's; reused so frames allocate nothing
    std::vector<Animator*> animators_;
};

// Adds the clip library and the animation phase to the world; a second call does nothing.
void install_animation(World& world);

}  // namespace engine
