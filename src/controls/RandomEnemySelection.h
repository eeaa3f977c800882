#pragma once
// Picks a random enemy for the friendly soldiers every `rate` seconds while they have
// none; the big ships are never picked.
#include <vector>

#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class RandomEnemySelection : public engine::Component {
public:
    engine::Ref<engine::SceneObject> enemy;
    float ti = 0;  // game time (s) of the last pick
    float rate = 2;
    std::vector<engine::Ref<engine::SceneObject>> gos;

    void on_start();
    void on_frame();
    static void describe(engine::Describe<RandomEnemySelection>& d);

private:
    std::vector<engine::SceneObject*> found_;  // reused each pick
};

}  // namespace controls
