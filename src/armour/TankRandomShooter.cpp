/*
 * Adds up frame time and, past shootInterval, gathers the tank controllers afresh and calls shoot
 * on one of them.
 */
#include "armour/TankRandomShooter.h"

#include "armour/TankShootController.h"
#include "engine/world.h"

namespace armour {

void TankRandomShooter::on_frame() {
    time += world().time().delta();
    if (!(time > static_cast<float>(shootInterval))) return;
    time = 0;
    tanks_.clear();
    world().find_components(tanks_);
    if (tanks_.empty()) return;
    const int pick = world().random().range(0, static_cast<int>(tanks_.size()));
    // A tank still in its sequence ignores the call, so that interval brings no new shot.
    tanks_[static_cast<size_t>(pick)]->shoot();
}

void TankRandomShooter::describe(engine::Describe<TankRandomShooter>& d) {
    d.field("shootInterval", &TankRandomShooter::shootInterval).field("time", &TankRandomShooter::time);
}

}  // namespace armour
