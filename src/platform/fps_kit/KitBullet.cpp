#include "platform/fps_kit/KitBullet.h"

#include "engine/math.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "platform/fps_kit/kit_damage.h"

namespace platform {

void KitBullet::on_create() { world().remove(object(), lifeTime); }

void KitBullet::on_physics_step() {
    if (spent) return;
    const auto* body = get_component<engine::Rigidbody>();
    if (!body) return;
    // The path this step is about to take: the hit lands before the body's own contact.
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to = from + body->velocity() * world().time().delta();
    uint32_t mask = engine::kDefaultQueryLayers;
    if (shooterLayer >= 0 && shooterLayer < 32) mask &= ~(1u << shooterLayer);
    auto hit = engine::physics(world()).linecast(from, to, mask, engine::QueryTriggers::Ignore);
    if (!hit || !hit->object || hit->object->transform().root() == transform().root()) return;
    spent = true;
    // What the kit does not hurt (walls, the ground, buildings) the bullet's contact decides.
    if (damage_by_layer(*hit->object, damage, engine::normalise(to - from), shooterPosition)) world().remove(object());
}

void KitBullet::describe(engine::Describe<KitBullet>& d) {
    d.field("damage", &KitBullet::damage)
        .field("lifeTime", &KitBullet::lifeTime)
        .field("shooterLayer", &KitBullet::shooterLayer)
        .field("shooterPosition", &KitBullet::shooterPosition)
        .field("spent", &KitBullet::spent);
}

}  // namespace platform
