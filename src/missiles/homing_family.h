#pragma once
// What the main family of homing missiles shares: the homing record, and the steps of
// its guidance law (lead on a waypoint mover's velocity, turn toward the aim point,
// cruise along the nose, turn-rate growth). Each member runs the steps in its own order.
#include <string_view>

#include "engine/describe.h"

namespace engine {
class Rigidbody;
}
namespace vehicles {
class MoveToWaypoint;
}

namespace missiles {

class HomingFamily : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    float Rotationforce = 2;
    int MissileSpeed = 10000;
    float ac = 10;
    engine::Vec3 inAccuracy{0.0f};
    engine::Vec3 sp{0.0f};
    engine::Vec3 dir{0.0f};
    bool startwithTarget = false;
    engine::Vec3 currentSpeed{0.0f};

    template <class T>
    static void describe_family(engine::Describe<T>& d) {
        d.field("target", &HomingFamily::target)
            .field("Rotationforce", &HomingFamily::Rotationforce)
            .field("MissileSpeed", &HomingFamily::MissileSpeed)
            .field("ac", &HomingFamily::ac)
            .field("inAccuracy", &HomingFamily::inAccuracy)
            .field("sp", &HomingFamily::sp)
            .field("dir", &HomingFamily::dir)
            .field("startwithTarget", &HomingFamily::startwithTarget)
            .field("currentSpeed", &HomingFamily::currentSpeed);
    }

protected:
    float dt() const;
    engine::Vec3 position() const;
    engine::Rigidbody* body();
    // sp = moveVector x factor x (distance / MissileSpeed) while the target rides a
    // waypoint mover; otherwise sp keeps its value. The player's vehicle may be measured
    // from (0, 0, its z) instead.
    void lead(engine::SceneObject& tgt, float factor, bool player_vehicle_from_axis = false);
    // dir = aim - position, then the nose turns toward it.
    void aim_at(engine::Vec3 aim);
    // Velocity along the nose at MissileSpeed x dt x scale.
    void cruise(float scale = 1);
    void set_velocity(engine::Vec3 v);
    void grow_turn_rate();
    // Arms the self-destruct of the missile's `kill`.
    void self_kill();
    // The target of this step, marking that the missile has one; without one the missile
    // cruises along its nose and, when `lost_kills` and it had a target, destroys itself.
    engine::SceneObject* target_this_step(bool lost_kills);
    // The current lock of the TargetLock on "RadarShower", or null.
    engine::SceneObject* current_lock() const;
    static bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

private:
    engine::Ref<engine::Rigidbody> rb_;
    bool rb_looked_ = false;
    engine::Ref<engine::SceneObject> led_;  // the target whose mover is cached
    engine::Ref<vehicles::MoveToWaypoint> mover_;
};

}  // namespace missiles
