#include "aircraft/BombForB52.h"

#include "aircraft/ground_below.h"
#include "engine/input/input.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/MoveToWaypoint.h"

namespace aircraft {

void BombForB52::on_create() {
    planeRb = engine::Ref<engine::Rigidbody>(get_component<engine::Rigidbody>());
    if (!dropPoint) dropPoint = &object();
}

void BombForB52::on_frame() {
    engine::World& w = world();
    cdTimer -= w.time().delta();
    const engine::Input* in = w.service<engine::Input>();
    if (w.dev_keys() && in && in->get_key_down(manualDropKey)) drop();
    if (terrain_hit(w, transform().position(), engine::Vec3(0, -1, 0), engine::Physics3DSystem::kNoLimit)) drop();
}

void BombForB52::drop() {
    const engine::SceneObject* from = dropPoint.get();
    if (!Bomb || !from || cdTimer > 0) return;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(Bomb, from->transform().position(), transform().rotation());
    engine::SceneObject* bomb = copy.get();
    if (!bomb) return;
    auto* rb = bomb->get_component<engine::Rigidbody>();
    if (!rb) {
        rb = &world().add<engine::Rigidbody>(*bomb);
        rb->mass = kBombMass;
    }
    // A bomber without a route mover drops its bombs straight down.
    const auto* mover = get_component<vehicles::MoveToWaypoint>();
    const float speed = mover ? static_cast<float>(mover->moveSpeed) / kThrowShare : 0.0f;
    rb->collision_detection = engine::CollisionDetection::Continuous;
    rb->set_velocity(transform().forward() * speed);
    rb->set_angular_velocity(world().random().on_unit_sphere());
    cdTimer = dropCooldown;
}

void BombForB52::describe(engine::Describe<BombForB52>& d) {
    d.field("Bomb", &BombForB52::Bomb)
        .field("dropPoint", &BombForB52::dropPoint)
        .field("dropCooldown", &BombForB52::dropCooldown)
        .field("manualDropKey", &BombForB52::manualDropKey)
        .field("planeRb", &BombForB52::planeRb)
        .field("cdTimer", &BombForB52::cdTimer);
}

}  // namespace aircraft
