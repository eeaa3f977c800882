#include "platform/fps_kit/KitBullet.h"

#include "engine/math.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/world.h"
#include "platform/fps_kit/kit_damage.h"

namespace platform {

void KitBullet::on_create() { world().remove(object(), lifeTime); }

void KitBullet::on_physics_step() {
    const engine::Vec3 here = transform().position();
    if (!traced_ || spent) {
        traced_ = true;
        last_ = here;
        return;
    }
    uint32_t mask = engine::kDefaultQueryLayers;
    if (shooterLayer >= 0 && shooterLayer < 32) mask &= ~(1u << shooterLayer);
    const engine::Vec3 from = last_;
    last_ = here;
    auto hit = engine::physics(world()).linecast(from, here, mask, engine::QueryTriggers::Ignore);
    if (!hit || !hit->object || hit->object->transform().root() == transform().root()) return;
    spent = true;
    damage_by_layer(*hit->object, damage, engine::normalise(here - from), shooterPosition);
    world().remove(object());
}

void KitBullet::describe(engine::Describe<KitBullet>& d) {
    d.field("damage", &KitBullet::damage)
        .field("lifeTime", &KitBullet::lifeTime)
        .field("shooterLayer", &KitBullet::shooterLayer)
        .field("shooterPosition", &KitBullet::shooterPosition)
        .field("spent", &KitBullet::spent);
}

}  // namespace platform
