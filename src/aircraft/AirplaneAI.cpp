#include "aircraft/AirplaneAI.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/RoadWaypoints.h"
#include "vehicles/WaypointDrawer.h"

namespace aircraft {

void AirplaneAI::on_start() {
    rb = engine::Ref<engine::Rigidbody>(get_component<engine::Rigidbody>());
    if (engine::Rigidbody* body = rb.get()) body->use_gravity = false;
    const engine::SceneObject* road = RoadForMove.get();
    if (const auto* points = road ? road->get_component<vehicles::RoadWaypoints>() : nullptr)
        path = points->waypoints;
    else if (const auto* drawn = get_component<vehicles::WaypointDrawer>())
        path = drawn->waypoints;
    currentWaypoint = 0;
}

void AirplaneAI::on_physics_step() {
    if (path.size() < 2) return;
    if (currentWaypoint < 0 || static_cast<size_t>(currentWaypoint) >= path.size()) currentWaypoint = 0;
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    const engine::Vec3 p = path[static_cast<size_t>(currentWaypoint)];
    const engine::Vec3 position = t.position();
    engine::Quat rotation = engine::slerp(t.rotation(), engine::look(engine::normalise(p - position)), turnSpeed * dt);
    // The bank is added to the roll each step, so it builds while the point stays aside.
    const float aside = (engine::inverse(rotation) * (p - position)).x;
    const float bank = engine::clamp(-kBankPerUnit * aside, -kMaxBank, kMaxBank);
    rotation = engine::angle_axis(bank, engine::forward(rotation)) * rotation;
    const engine::Vec3 velocity = engine::forward(rotation) * speed;
    if (engine::Rigidbody* body = rb.get()) {
        t.set_rotation(rotation);
        body->set_velocity(velocity);
    } else {  // no body: the jet flies by its transform
        t.set_position_and_rotation(position + velocity * dt, rotation);
    }
    if (engine::distance(position, p) < waypointReachDist)
        currentWaypoint = (currentWaypoint + 1) % static_cast<int>(path.size());
}

void AirplaneAI::describe(engine::Describe<AirplaneAI>& d) {
    d.field("path", &AirplaneAI::path)
        .field("RoadForMove", &AirplaneAI::RoadForMove)
        .field("speed", &AirplaneAI::speed)
        .field("turnSpeed", &AirplaneAI::turnSpeed)
        .field("waypointReachDist", &AirplaneAI::waypointReachDist)
        .field("currentWaypoint", &AirplaneAI::currentWaypoint)
        .field("rb", &AirplaneAI::rb);
}

}  // namespace aircraft
