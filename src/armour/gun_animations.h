#pragma once
// Three small gun animations: a barrel that keeps facing the player's vehicle
// (charkheshLooleh), a part that spins about its own z axis (Charkhesh, radar dishes) and
// a barrel's recoil (ShelikToopTank, started by toop_effect_start from a clip event).
#include "engine/describe.h"

namespace armour {

class charkheshLooleh : public engine::Component {
public:
    bool lookat = false;
    engine::Ref<engine::SceneObject> go;  // "ShooterTankPowerFire", found at creation

    void on_create();
    void on_frame();
    static void describe(engine::Describe<charkheshLooleh>& d);
};

class Charkhesh : public engine::Component {
public:
    bool becharkh = true;  // turning
    float speed = 30;      // degrees per second

    void on_frame();
    static void describe(engine::Describe<Charkhesh>& d);
};

// Shortens the barrel along its local z and lets it grow back; x and y keep their rest scale.
class ShelikToopTank : public engine::Component {
public:
    float AghabNeshiniToop = 0.7f;      // shortest length, a fraction of the rest length
    float AghabNeshiniToop_Speed = 1;   // fraction of the rest length per second
    float scale = 1;                    // length now, a fraction of the rest length
    bool fire = false;                  // shortening
    engine::Vec3 currentScale{1.0f};    // the local scale at creation (rest)

    void on_create();
    void toop_effect_start();
    void on_frame();
    static void describe(engine::Describe<ShelikToopTank>& d);
};

}  // namespace armour
