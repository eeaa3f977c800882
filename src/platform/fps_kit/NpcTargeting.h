#pragma once
// What the kit's soldier pieces share with the soldier's brain: where the soldier last saw
// the player (the NPC weapon aims there) and how far it looks (each hit triples it). The
// game's soldier brain derives from this.
#include "engine/describe.h"

namespace platform {

class NpcTargeting : public engine::Component {
public:
    float attackRange = 30;                            // units
    engine::Vec3 lastVisiblePlayerPosition{0, 0, 0};  // world position
};

}  // namespace platform
