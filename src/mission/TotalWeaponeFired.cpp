#include "mission/TotalWeaponeFired.h"

#include <climits>

#include "engine/world.h"
#include "mission/counter_text.h"
#include "state/GamePrameter.h"

namespace mission {

int TotalWeaponeFired::BulletsFired = 0;
int TotalWeaponeFired::RocketsFired = 0;
int TotalWeaponeFired::MissileFired = 0;
int TotalWeaponeFired::DronesFired = 0;
int TotalWeaponeFired::KheibarsFired = 0;
int TotalWeaponeFired::KhordadsFired = 0;

void TotalWeaponeFired::Reset() {
    BulletsFired = RocketsFired = MissileFired = DronesFired = KheibarsFired = KhordadsFired = 0;
}

void TotalWeaponeFired::count(int& counter) {
    if (counter < INT_MAX) ++counter;
}

int TotalWeaponeFired::BulletPresses(engine::World& world) {
    engine::SceneObject* handler = world.find("GameParameterHandler");
    auto* parameters = handler ? handler->get_component<state::GamePrameter>() : nullptr;
    if (!parameters || parameters->NumBullet == 0) return 0;
    return saturate(static_cast<long long>(BulletsFired) / parameters->NumBullet);
}

int TotalWeaponeFired::TotalFired(engine::World& world) {
    long long sum = static_cast<long long>(RocketsFired) + MissileFired + DronesFired + KheibarsFired +
                    KhordadsFired + BulletPresses(world);
    return saturate(sum);
}

}  // namespace mission
