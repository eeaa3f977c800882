#pragma once
// The player's projectile launcher (tagged "MohematTag"): the weapon selector configures
// it and calls Start_fire; it fires single shots or continuous bursts of volleys.
#include <cstdint>

#include "engine/describe.h"

namespace engine {
// 64-bit counts in files: whole numbers.
template <>
struct FieldTraits<int64_t> {
    static void read(int64_t& out, const Json& j, LoadContext& ctx);
    static void write(const int64_t& v, Json& out);
    static void copy(int64_t& dst, const int64_t& src, const Remap&) { dst = src; }
};
}  // namespace engine

namespace missiles {

class TankRocketLauncher_Ov : public engine::Component {
public:
    engine::Ref<engine::SceneObject> missile;
    float noise = 0;
    float fireRate = 0.04f;
    float nextFireTime = 0;
    int ForceShoot = 10000;
    int NumBullet = 1;
    bool continueous_fire = true;
    int64_t number_of_bullet_to_fire = 10;
    int64_t bullet_count = 0;
    engine::Vec3 offset{0.0f};  // spawn offset in world axes, negated after every projectile
    bool Shooting = false;

    void on_create();
    void on_frame();

    void Start_fire();
    void Stop_fire();
    void Shoot();
    // A continuous burst is under way (the gun button waits for it).
    bool bursting() const { return Shooting && continueous_fire; }

    static void describe(engine::Describe<TankRocketLauncher_Ov>& d);

private:
    void launch_one();
    void burst_over();
};

}  // namespace missiles
