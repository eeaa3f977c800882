#pragma once
// Every key of the stored settings, spelled exactly as stored. The stems differ between
// a weapon's stock key and its bar keys; they are the game's own.
#include <array>
#include <string>
#include <string_view>

namespace state::keys {

inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view FullOption = "FullOption";
inline constexpr std::string_view OpenAllStages = "OpenAllStages";
inline constexpr std::string_view FullLife = "FullLife";
inline constexpr std::string_view IsFirstTime = "IsFirstTime";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view SavedLevel = "SavedLevel";
inline constexpr std::string_view IsLevelActived = "IsLevelActived";

inline constexpr std::string_view Bullets = "Bullets";
inline constexpr std::string_view Rockets = "Rockets";
inline constexpr std::string_view Missiles = "Missiles";
inline constexpr std::string_view drones = "drones";
inline constexpr std::string_view kheibarshekan = "kheibarshekan";
inline constexpr std::string_view Khordad = "Khordad";

// Flag values, compared exactly.
inline constexpr std::string_view True = "True";
inline constexpr std::string_view False = "False";
inline constexpr std::string_view Locked = "Locked";
inline constexpr std::string_view UnLocked = "UnLocked";
inline constexpr std::string_view Unlock = "Unlock";  // only ever in "stage1"

inline constexpr int StageCount = 28;

// "stage" + N, no separator.
std::string stage(int n);
// "NewLevel" + N + "Save" of the nine-stage list.
std::string new_level_save(int n);

struct WeaponKind {
    std::string_view stock;
    std::array<std::string_view, 3> bars;  // Power, Deghat, Speed; empty when absent
    std::string_view hud;                  // head-up count object
};

inline constexpr std::array<WeaponKind, 6> weapons{{
    {Bullets, {"BulletPowerBar", "BulletDeghatBar", "BulletSpeedBar"}, "Bullet_number"},
    {Rockets, {"RocketPowerBar", "RocketDeghatBar", "RocketSpeedBar"}, "Rocket_number"},
    {Missiles, {"MissilesPowerBar", "MissilesDeghatBar", "MissilesSpeedBar"}, "Scud_number"},
    {drones, {"dronesPowerBar", "", "dronesSpeedBar"}, "drone_number"},
    {kheibarshekan, {"KheibarPowerBar", "KheibarDeghatBar", "KheibarSpeedBar"}, "Kheibar_number"},
    {Khordad, {"KhordadPowerBar", "KhordadDeghatBar", "KhordadSpeedBar"}, "Khordad_number"},
}};

}  // namespace state::keys
