#pragma once
// The carrier's jets: each jet enters the world's list at its start and leaves it when it
// is removed. The carrier's take-off order reads the list.
#include <vector>

#include "engine/describe.h"

namespace engine {
class World;
}

namespace aircraft {

// The class-wide list of the game, kept by the world for as long as it lives.
struct FighterList {
    std::vector<engine::Ref<engine::SceneObject>> fighters;
    int totalFighters = 0;
};
FighterList& fighter_list(engine::World& world);

class Fighters : public engine::Component {
public:
    void on_create();
    void on_start();
    void on_removed(engine::RemoveReason reason);
    static void describe(engine::Describe<Fighters>&) {}

private:
    bool listed_ = false;
};

}  // namespace aircraft
