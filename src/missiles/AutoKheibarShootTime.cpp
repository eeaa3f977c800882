#include "missiles/AutoKheibarShootTime.h"

#include "engine/world.h"
#include "missiles/KheibarShooter.h"
#include "missiles/newHomingKheibarShekan.h"

namespace missiles {

void AutoKheibarShootTime::on_create() {
    shooter = get_component<KheibarShooter>();
    target = world().find(enemyName);
}

void AutoKheibarShootTime::on_frame() {
    if (!target) return;  // the named object is gone: no more fire
    time += world().time().delta();
    if (!(time > delay)) return;
    time = 0;
    KheibarShooter* s = shooter.get();
    if (!s) return;
    // On the template, so every copy carries the target from its creation.
    if (engine::SceneObject* tpl = s->Missile.get())
        if (auto* homing = tpl->get_component<newHomingKheibarShekan>()) homing->target = target;
    s->ShelikSimple();
}

void AutoKheibarShootTime::describe(engine::Describe<AutoKheibarShootTime>& d) {
    d.field("delay", &AutoKheibarShootTime::delay)
        .field("enemyName", &AutoKheibarShootTime::enemyName)
        .field("time", &AutoKheibarShootTime::time)
        .field("shooter", &AutoKheibarShootTime::shooter)
        .field("target", &AutoKheibarShootTime::target);
}

}  // namespace missiles
