#include "platform/fps_kit/KitBullet.h"

#include "engine/math.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "platform/fps_kit/kit_damage.h"

namespace platform {

namespace {
constexpr float kSink = 0.1f;  // units below the struck surface
}  // namespace

void KitBullet::on_create() { world().remove(object(), lifeTime); }

void KitBullet::on_physics_step() {
    if (spent) return;
    auto* body = get_component<engine::Rigidbody>();
    if (!body) return;
    // The path this step is about to take: the hit lands before the body moves.
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to = from + body->velocity() * world().time().delta();
    engine::Physics3DSystem& physics = engine::physics(world());
    const auto hit = physics.linecast(from, to, engine::kDefaultQueryLayers, engine::QueryTriggers::Ignore);
    if (!hit || !hit->object) return;
    const engine::SceneObject* root = hit->object->transform().root();
    if (root == transform().root() || (shooter && root == shooter->transform().root())) return;
    spent = true;
    const bool shooters_side = shooterLayer >= 0 && hit->object->layer() == shooterLayer;
    if (!shooters_side && damage_by_layer(*hit->object, damage, engine::normalise(to - from), shooterPosition)) {
        world().remove(object());
        return;
    }
    // Something the kit does not hurt: the bullet stops in its surface (a ray's point may lie
    // a little outside a box), touching it as the step begins, and its contact decides.
    // Where the two never collide it flies on.
    if (physics.layer_collision_ignored(object().layer(), hit->object->layer())) return;
    transform().set_position(hit->point - hit->normal * kSink);
    body->set_velocity({0, 0, 0});
}

void KitBullet::describe(engine::Describe<KitBullet>& d) {
    d.field("damage", &KitBullet::damage)
        .field("lifeTime", &KitBullet::lifeTime)
        .field("shooterLayer", &KitBullet::shooterLayer)
        .field("shooterPosition", &KitBullet::shooterPosition)
        .field("shooter", &KitBullet::shooter)
        .field("spent", &KitBullet::spent);
}

}  // namespace platform
