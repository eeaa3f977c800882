#pragma once
// Marks a collider that takes part in nothing.
#include "engine/describe.h"

namespace minigame {

class ColliderOut : public engine::Component {
public:
    static void describe(engine::Describe<ColliderOut>&) {}
};

}  // namespace minigame
