#pragma once
// An enemy spawner: every `EnemyBuildTime` seconds, until `NumberOfEnemy` are made, a copy
// of `EnemyType` here, on the spawner's own route, unless more than `MaxEnemyInScene`
// objects tagged "Enemy" are about (so the count can reach `MaxEnemyInScene` + 1). Scud
// launchers it makes are scenery: untagged, gone after 10 seconds.
#include <vector>

#include "engine/describe.h"

namespace aircraft {

class EnemyMaker : public engine::Component {
public:
    static constexpr float kScudLifetime = 10;

    int NumberOfEnemy = 20;
    int MaxEnemyInScene = 10;
    int EnemyBuildTime = 2;  // seconds
    engine::Ref<engine::SceneObject> EnemyType;  // template
    int enemy_ctr = 0;       // enemies made
    float current_time = 0;  // time of the last try, seconds

    void on_start();
    void on_frame();
    static void describe(engine::Describe<EnemyMaker>& d);

private:
    void spawn();
    std::vector<engine::SceneObject*> enemies_;  // reused at every try
};

}  // namespace aircraft
