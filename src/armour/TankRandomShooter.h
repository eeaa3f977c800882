#pragma once
// The stage's fire commander for tanks: every few seconds one tank, picked at random,
// starts its fire sequence.
#include <vector>

#include "engine/describe.h"

namespace armour {

class TankShootController;

class TankRandomShooter : public engine::Component {
public:
    int shootInterval = 4;  // seconds between commands
    float time = 0;         // seconds since the last command

    void on_frame();
    static void describe(engine::Describe<TankRandomShooter>& d);

private:
    std::vector<TankShootController*> tanks_;  // this frame's list, kept to reuse its memory
};

}  // namespace armour
