#pragma once
// Shots fired in the stage, per weapon kind, shared by the whole stage; and the
// fired-count components placed on projectile templates (each counts its copy once).
#include "engine/describe.h"
#include "engine/world.h"

namespace mission {

// The stage's fired counts (a service of the world, cleared when a stage starts).
struct FiredCounts {
    int BulletsFired = 0, RocketsFired = 0, MissileFired = 0, DronesFired = 0, KheibarsFired = 0, KhordadsFired = 0;
};

class TotalWeaponeFired : public engine::Component {
public:
    static FiredCounts& counts(engine::World& world) { return world.service_or_make<FiredCounts>(); }
    static int& BulletsFired(engine::World& w) { return counts(w).BulletsFired; }
    static int& RocketsFired(engine::World& w) { return counts(w).RocketsFired; }
    static int& MissileFired(engine::World& w) { return counts(w).MissileFired; }
    static int& DronesFired(engine::World& w) { return counts(w).DronesFired; }
    static int& KheibarsFired(engine::World& w) { return counts(w).KheibarsFired; }
    static int& KhordadsFired(engine::World& w) { return counts(w).KhordadsFired; }

    static void Reset(engine::World& world) { counts(world) = {}; }
    // Gun presses: BulletsFired div NumBullet of the stage set-up (0 without one or at 0).
    static int BulletPresses(engine::World& world);
    static int TotalFired(engine::World& world);
    static void count(int& counter);  // +1, saturating

    void on_start() { Reset(world()); }
    static void describe(engine::Describe<TotalWeaponeFired>&) {}
};

template <int FiredCounts::*Counter>
class FiredCounter : public engine::Component {
public:
    void on_start() { TotalWeaponeFired::count(TotalWeaponeFired::counts(world()).*Counter); }
};

class BulletCounter : public FiredCounter<&FiredCounts::BulletsFired> {};
class RocketCounter : public FiredCounter<&FiredCounts::RocketsFired> {};
class DroneCounter : public FiredCounter<&FiredCounts::DronesFired> {};
class KheibarCounter : public FiredCounter<&FiredCounts::KheibarsFired> {};
class KhordadCounter : public FiredCounter<&FiredCounts::KhordadsFired> {};

}  // namespace mission
