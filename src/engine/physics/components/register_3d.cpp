/*
 * Registers the 3D physics, terrain and navigation components under fixed names, and gives a World
 * its Physics3DSystem on demand. Types that act as colliders are also indexed under Collider. The
 * install function sets up navigation first and then reuses the physics service if the world has
 * one, so callers may ask for it repeatedly.
 */
#include "engine/navigation/nav_components.h"
#include "engine/physics/components/character_controller_component.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/registry.h"
#include "engine/terrain/terrain_component.h"

namespace engine {

void register_engine_physics_3d() {
    registry().add<Rigidbody>("Rigidbody");
    registry().add<ConstantForce>("ConstantForce");
    registry().add<BoxCollider>("BoxCollider").index_as<Collider>();
    registry().add<SphereCollider>("SphereCollider").index_as<Collider>();
    registry().add<CapsuleCollider>("CapsuleCollider").index_as<Collider>();
    registry().add<MeshCollider>("MeshCollider").index_as<Collider>();
    registry().add<TerrainCollider>("TerrainCollider").index_as<Collider>();
    registry().add<CharacterControllerComponent>("CharacterController").index_as<Collider>();
    registry().add<Terrain>("Terrain");
    registry().add<NavMeshSurface>("NavMeshSurface");
    registry().add<NavMeshStatic>("NavMeshStatic");
    registry().add<NavMeshAgent>("NavMeshAgent");
}

Physics3DSystem& install_physics_3d(World& world) {
    install_navigation(world);
    if (auto* s = world.service<Physics3DSystem>()) return *s;
    // The unique_ptr hands ownership over with the service, while add_system gets a plain pointer
    // to that same object.
    Physics3DSystem& s = world.set_service(std::make_unique<Physics3DSystem>(world));
    world.add_system(&s);
    return s;
}

Physics3DSystem& physics(World& world) { return install_physics_3d(world); }

}  // namespace engine
