#pragma once
// Drivers of the enemy launchers. ShootByTime orders the launcher on its own object (or
// below it) every `FireTime` seconds; EnemyShootByTime, one per stage, orders the launcher
// of a random "Enemy" object every `FireTime` seconds with a random one of its rounds.
#include <vector>

#include "engine/describe.h"

namespace armour {

class EnemyRocketLauncher;

class ShootByTime : public engine::Component {
public:
    float FireTime = 0;     // seconds between orders
    float currenttime = 0;  // seconds, game clock: the last order (creation at first)
    engine::Ref<EnemyRocketLauncher> enr;  // the launcher found

    void on_create();
    void on_frame();
    static void describe(engine::Describe<ShootByTime>& d);
};

class EnemyShootByTime : public engine::Component {
public:
    float FireTime = 0;            // seconds between orders
    float currenttime = 0;         // seconds, game clock: the last order (0 at first)
    float FireStartDistance = 1000;  // units; kept for the scenes, nothing reads it
    engine::Ref<EnemyRocketLauncher> enr;  // the launcher last chosen

    void on_frame();
    static void describe(engine::Describe<EnemyShootByTime>& d);

private:
    std::vector<engine::SceneObject*> enemies_;  // this order's list, kept to reuse its memory
};

}  // namespace armour
