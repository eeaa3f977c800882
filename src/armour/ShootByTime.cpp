/*
 * Two timers that give orders to enemy launchers. Each frame the game clock is compared with the
 * stored time of the last order; once FireTime has passed, a launcher is looked up, MohematIndex
 * is set to the chosen round and the matching order goes to command. The timer restarts before the
 * lookups, so a failed one costs a whole interval instead of being retried on the next frame.
 */
#include "armour/ShootByTime.h"

#include "armour/EnemyRocketLauncher.h"
#include "engine/world.h"

namespace armour {

void ShootByTime::on_create() { currenttime = static_cast<float>(world().time().time()); }

void ShootByTime::on_frame() {
    const float now = static_cast<float>(world().time().time());
    if (now - currenttime < FireTime) return;
    currenttime = now;
    EnemyRocketLauncher* launcher = object().get_component_in_children<EnemyRocketLauncher>();
    // Stored before the null check, so enr is emptied when no launcher is found instead of keeping
    // the previous one.
    enr = engine::Ref<EnemyRocketLauncher>(launcher);
    if (!launcher) return;
    launcher->MohematIndex = 0;
    if (const EnemyRocketLauncher::Order* order = launcher->order_for(0)) launcher->command(0, *order);
}

void ShootByTime::describe(engine::Describe<ShootByTime>& d) {
    d.field("FireTime", &ShootByTime::FireTime)
        .field("currenttime", &ShootByTime::currenttime)
        .field("enr", &ShootByTime::enr);
}

void EnemyShootByTime::on_frame() {
    const float now = static_cast<float>(world().time().time());
    if (now - currenttime < FireTime) return;
    currenttime = now;
    enemies_.clear();
    world().find_all_with_tag("Enemy", enemies_);
    if (enemies_.empty()) return;
    engine::Random& rnd = world().random();
    // The index relies on range leaving out its upper bound: with 3 enemies it must be 0, 1 or 2.
    engine::SceneObject& picked = *enemies_[static_cast<size_t>(rnd.range(0, static_cast<int>(enemies_.size())))];
    // Its children first, then the object itself.
    EnemyRocketLauncher* launcher = nullptr;
    for (engine::SceneObject* child : picked.transform().children())
        if ((launcher = child->get_component_in_children<EnemyRocketLauncher>())) break;
    if (!launcher) launcher = picked.get_component<EnemyRocketLauncher>();
    enr = engine::Ref<EnemyRocketLauncher>(launcher);
    // The empty check also keeps range from being asked for a number between 0 and 0.
    if (!launcher || launcher->missileBullet.empty()) return;
    const int index = rnd.range(0, static_cast<int>(launcher->missileBullet.size()));
    launcher->MohematIndex = index;
    if (const EnemyRocketLauncher::Order* order = launcher->order_for(index)) launcher->command(index, *order);
}

void EnemyShootByTime::describe(engine::Describe<EnemyShootByTime>& d) {
    d.field("FireTime", &EnemyShootByTime::FireTime)
        .field("currenttime", &EnemyShootByTime::currenttime)
        .field("FireStartDistance", &EnemyShootByTime::FireStartDistance)
        .field("enr", &EnemyShootByTime::enr);
}

}  // namespace armour
