#pragma once
// The stock manager of the equipment screen ("WeaponeList"): first-run set-up of the
// stored settings, full reset, full option, save-all and loading the screen.
#include "engine/describe.h"

namespace state {

class weaponeCounter : public engine::Component {
public:
    // Initial amounts of the full reset (scene values).
    int firstCoin = 0, bulletsN = 0, rocketsN = 0, missilesN = 0, droneN = 0, kheibarN = 0, khordadN = 0;

    engine::Ref<engine::SceneObject> Coins;  // carries the CoinHolder
    engine::Ref<engine::SceneObject> Kheibar, Bullets, Rockets, Missiles, Drones, Khordads;
    engine::Ref<engine::SceneObject> KheibarPowerBar, KheibarDeghatBar, KheibarSpeedBar;
    engine::Ref<engine::SceneObject> BulletsPowerBar, BulletsDeghatBar, BulletsSpeedBar;
    engine::Ref<engine::SceneObject> RocketsPowerBar, RocketsDeghatBar, RocketsSpeedBar;
    engine::Ref<engine::SceneObject> MissilesPowerBar, MissilesDeghatBar, MissilesSpeedBar;
    engine::Ref<engine::SceneObject> DronesPowerBar, DronesSpeedBar;
    engine::Ref<engine::SceneObject> KhordadPowerBar, KhordadDeghatBar, KhordadSpeedBar;

    // The template holding the first-run amounts, shared by every screen with a stock manager.
    static constexpr const char* Template = "ui/stock_manager";

    void on_start();
    void resetAllWeaponesAndCoin();
    // The full reset of the store alone, without a screen to load.
    void reset_store(engine::Store& store) const;
    void doFullOption();
    void SaveAllParameter();
    void load();

    static void describe(engine::Describe<weaponeCounter>& d);
};

// The first-run set-up, once at start-up before any scene can be entered: a store without
// "IsFirstTime" gets the full reset with the amounts of the stock manager's template.
void first_run_setup(engine::World& world);

}  // namespace state
