/*
 * Makes the 2D physics components known to the registry and sets up one physics system per world.
 */
#include "engine/physics2d/physics_2d_system.h"
#include "engine/registry.h"

namespace engine {

void register_engine_physics_2d() {
    registry().add<Rigidbody2D>("Rigidbody2D");
    registry().add<CircleCollider2D>("CircleCollider2D").index_as<Collider2D>();
    registry().add<BoxCollider2D>("BoxCollider2D").index_as<Collider2D>();
    registry().add<EdgeCollider2D>("EdgeCollider2D").index_as<Collider2D>();
}

Physics2DSystem& install_physics_2d(World& world) {
    // Repeated calls return the system already installed.
    if (auto* s = world.service<Physics2DSystem>()) return *s;
    // The world takes ownership here; add_system below gets only the address.
    Physics2DSystem& s = world.set_service(std::make_unique<Physics2DSystem>(world));
    world.add_system(&s);
    return s;
}

}  // namespace engine
