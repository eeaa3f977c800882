/*
 * Derives the stage's totals from the shared FiredCounts: bullets are first turned into gun
 * presses, then added to the other weapon kinds as they stand.
 */
#include "mission/TotalWeaponeFired.h"

#include <climits>

#include "engine/world.h"
#include "shared/counter_text.h"
#include "state/GamePrameter.h"

namespace mission {

void TotalWeaponeFired::count(int& counter) {
    if (counter < INT_MAX) ++counter;
}

int TotalWeaponeFired::BulletPresses(engine::World& world) {
    engine::SceneObject* handler = world.find("GameParameterHandler");
    auto* parameters = handler ? handler->get_component<state::GamePrameter>() : nullptr;
    if (!parameters || parameters->NumBullet == 0) return 0;
    // 31 bullets at a NumBullet of 3 count as 10 presses, since the division drops the remainder.
    return shared::saturate(static_cast<long long>(BulletsFired(world)) / parameters->NumBullet);
}

int TotalWeaponeFired::TotalFired(engine::World& world) {
    const FiredCounts& c = counts(world);
    // Added up as long long, because several counters near INT_MAX would overflow an int before
    // saturate could clamp the sum.
    long long sum = static_cast<long long>(c.RocketsFired) + c.MissileFired + c.DronesFired + c.KheibarsFired +
                    c.KhordadsFired + BulletPresses(world);
    return shared::saturate(sum);
}

}  // namespace mission
