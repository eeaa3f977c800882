#pragma once
// A breakable hanging chain: when the stage sets isNeedTobreak, links are detached from the
// root (as the game always did, a long chain keeps its first and some of its last links).
#include "engine/describe.h"
#include "engine/world.h"

namespace terrain {

class RopeRootSystem : public engine::Component {
public:
    bool isNeedTobreak = false;

    void on_frame();
    // Detaches the second child again and again while the count of detachments does not
    // exceed the children left.
    void break_chain();

    static void describe(engine::Describe<RopeRootSystem>& d) {
        d.field("isNeedTobreak", &RopeRootSystem::isNeedTobreak);
    }
};

// Components the game keeps on its objects that do nothing.
class meshOptimizer : public engine::Component {
public:
    static void describe(engine::Describe<meshOptimizer>&) {}
};
class terrainLoader : public engine::Component {
public:
    static void describe(engine::Describe<terrainLoader>&) {}
};

}  // namespace terrain
