#pragma once
// Shots fired in the stage, per weapon kind, shared by the whole stage; and the
// fired-count components placed on projectile templates (each counts its copy once).
#include "engine/describe.h"

namespace mission {

class TotalWeaponeFired : public engine::Component {
public:
    static int BulletsFired, RocketsFired, MissileFired, DronesFired, KheibarsFired, KhordadsFired;

    static void Reset();
    // Gun presses: BulletsFired div NumBullet of the stage set-up (0 without one or at 0).
    static int BulletPresses(engine::World& world);
    static int TotalFired(engine::World& world);
    static void count(int& counter);  // +1, saturating

    void on_start() { Reset(); }
    static void describe(engine::Describe<TotalWeaponeFired>&) {}
};

template <int& Counter>
class FiredCounter : public engine::Component {
public:
    void on_start() { TotalWeaponeFired::count(Counter); }
};

class BulletCounter : public FiredCounter<TotalWeaponeFired::BulletsFired> {};
class RocketCounter : public FiredCounter<TotalWeaponeFired::RocketsFired> {};
class DroneCounter : public FiredCounter<TotalWeaponeFired::DronesFired> {};
class KheibarCounter : public FiredCounter<TotalWeaponeFired::KheibarsFired> {};
class KhordadCounter : public FiredCounter<TotalWeaponeFired::KhordadsFired> {};

}  // namespace mission
