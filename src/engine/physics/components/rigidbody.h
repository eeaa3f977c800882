#pragma once
// A 3D body driven by Bullet. Its object's transform follows the body after every step;
// moving the object by code moves the body before the next one (kinematic bodies sweep
// there, pushing what is in the way; dynamic ones are placed there). Changed fields take
// effect at the next physics step. Forces act in the next physics step only.
#include "engine/describe.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Physics3DSystem;
class PhysicsWorld3D;

enum class CollisionDetection { Discrete, Continuous };

// Flags, combined with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool is_kinematic = false;
    CollisionDetection collision_detection = CollisionDetection::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vec3 position() const;
    Quat rotation() const;
    void pose(Vec3& position, Quat& rotation) const;  // both with one lookup
    Vec3 velocity() const;
    void set_velocity(Vec3 velocity);
    Vec3 angular_velocity() const;  // radians a second
    void set_angular_velocity(Vec3 velocity);
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 force, ForceMode mode = ForceMode::Force);  // in the body's axes
    void add_force_at_position(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_explosion_force(float force, Vec3 position, float radius, float upwards_modifier = 0.0f,
                             ForceMode mode = ForceMode::Force);
    // Kinematic: reached over the next step, pushing; otherwise placed there at once.
    void move_position(Vec3 position);
    void move_rotation(Quat rotation);
    void move_pose(Vec3 position, Quat rotation);  // both at once
    bool is_sleeping() const;
    void wake_up();
    BodyId physics_id() const { return body_; }

    void on_enable();
    void on_disable();
    static void describe(Describe<Rigidbody>& d);

private:
    friend class Physics3DSystem;
    BodySettings settings() const;
    PhysicsWorld3D* physics() const;

    BodyId body_;
    BodySettings applied_;
    Vec3 synced_position_{0.0f};  // the object's pose as last read or written
    Quat synced_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 body_position_{0.0f};    // the body's pose as last written to the object
    Quat body_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The Rigidbody on the object, added if it has none.
Rigidbody& get_or_add_rigidbody(SceneObject& object);

// Pushes its Rigidbody every physics step.
class ConstantForce : public Component {
public:
    Vec3 force{0.0f};           // world axes
    Vec3 relative_force{0.0f};  // the body's axes
    Vec3 torque{0.0f};
    Vec3 relative_torque{0.0f};

    void on_physics_step();
    static void describe(Describe<ConstantForce>& d);
};

}  // namespace engine
