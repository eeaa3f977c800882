#pragma once
// The fire commander of a stage's route helicopters: every `shootInterval` seconds it picks
// one helicopter at random and orders a shot, four times out of five at a random spot of
// the ground (a strafing run) and every fifth time at the player's vehicle with scatter.
#include <vector>

#include "engine/describe.h"

namespace vehicles {
class heliPathArray;
}

namespace aircraft {

class HelicopterRandomShooter : public engine::Component {
public:
    static constexpr int kPlayerScatter = 50;          // units, the player-aimed order's errorPosition
    static constexpr float kTargetPointLifetime = 3;   // seconds a ground point stays

    int shootInterval = 4;       // seconds between orders
    float time = 0;              // seconds since the last order
    int shootToPlayerEvery = 5;  // every this many orders aims at the player
    int ctr = 0;                 // orders since the last player-aimed one

    void on_frame();
    static void describe(engine::Describe<HelicopterRandomShooter>& d);

private:
    void order();
    engine::SceneObject* ground_point();
    std::vector<vehicles::heliPathArray*> movers_;  // reused by every order
};

}  // namespace aircraft
