#pragma once
// A bomber's bomb bay: whenever the ground straight below is terrain (not the sea, a
// building or nothing) it drops a bomb, at most one every `dropCooldown` seconds, thrown
// forward at a fifth of its route speed and tumbling. F drops one at once (a test key).
#include <string>

#include "engine/describe.h"

namespace engine {
class Rigidbody;
}

namespace aircraft {

class BombForB52 : public engine::Component {
public:
    static constexpr float kBombMass = 20;
    static constexpr float kThrowShare = 5;  // the bomb leaves at the route speed / 5

    engine::Ref<engine::SceneObject> Bomb;       // template
    engine::Ref<engine::SceneObject> dropPoint;  // the bomber itself unless set
    float dropCooldown = 2;                      // seconds
    std::string manualDropKey = "f";
    engine::Ref<engine::Rigidbody> planeRb;
    float cdTimer = 0;  // seconds until the next bomb may go

    void on_create();
    void on_frame();
    static void describe(engine::Describe<BombForB52>& d);

private:
    void drop();
};

}  // namespace aircraft
