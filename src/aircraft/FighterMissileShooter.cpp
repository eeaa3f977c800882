#include "aircraft/FighterMissileShooter.h"

#include "engine/world.h"
#include "missiles/homing_family.h"
#include "missiles/launcher_seams.h"

namespace aircraft {

void FighterMissileShooter::on_start() {
    ti = 0;
    target = world().find("ShooterTankPowerFire");
}

void FighterMissileShooter::on_frame() {
    ti += world().time().delta();
    if (ti <= fireRate) return;
    ti = 0;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(missile, transform().position(), transform().rotation());
    engine::SceneObject* m = copy.get();
    if (!m) return;
    if (auto* homing = m->get_component<missiles::HomingFamily>()) {
        homing->target = target;
        homing->set_enabled(true);
    }
    temp_go = copy;
    missiles::next_number(n);
    done = true;
}

void FighterMissileShooter::describe(engine::Describe<FighterMissileShooter>& d) {
    d.field("missile", &FighterMissileShooter::missile)
        .field("fireRate", &FighterMissileShooter::fireRate)
        .field("ti", &FighterMissileShooter::ti)
        .field("n", &FighterMissileShooter::n)
        .field("target", &FighterMissileShooter::target)
        .field("temp_go", &FighterMissileShooter::temp_go)
        .field("done", &FighterMissileShooter::done);
}

}  // namespace aircraft
