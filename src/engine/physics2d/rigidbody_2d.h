#pragma once
// A 2D body driven by Box2D. Its object's transform follows the body after every step
// (x, y and the turn about z); moving the object by code moves the body. Kinematic bodies
// moved that way (or by move_position) sweep to the new place during the step, so they
// push what is in the way. Changed fields take effect at the next physics step.
#include "engine/describe.h"
#include "engine/physics2d/physics_world_2d.h"

namespace engine {

class Physics2DSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D body_type = RigidbodyType2D::Dynamic;
    float mass = 1.0f;  // shared by its colliders in proportion to density times area
    float gravity_scale = 1.0f;
    float linear_drag = 0.0f;
    float angular_drag = 0.05f;
    bool fixed_rotation = false;
    bool bullet = false;  // continuous collision against other moving bodies too
    bool simulated = true;

    Vec2 position() const;
    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    float angular_velocity() const;  // degrees a second
    void set_angular_velocity(float degrees_per_second);
    void add_force(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Kinematic: sweeps there during the next step; otherwise teleports there before it.
    void move_position(Vec2 position);

    void on_enable();
    void on_disable();
    static void describe(Describe<Rigidbody2D>& d);

private:
    friend class Physics2DSystem;
    struct Settings {
        RigidbodyType2D type;
        float gravity_scale, linear_drag, angular_drag;
        bool fixed_rotation, bullet, simulated;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings settings() const {
        return {body_type, gravity_scale, linear_drag, angular_drag, fixed_rotation, bullet, simulated};
    }
    PhysicsWorld2D* physics() const;

    BodyId2D body_;
    Settings applied_{};
    Vec2 synced_position_{0.0f};  // the object's pose as last read or written
    float synced_angle_ = 0.0f;
    Vec2 body_position_{0.0f};    // the body's pose as last written to the object
    float body_angle_ = 0.0f;
    bool move_pending_ = false;
    Vec2 move_target_{0.0f};
    bool restore_velocity_ = false;  // a sweep borrowed the velocity for one step
    Vec2 saved_velocity_{0.0f};
    float saved_angular_velocity_ = 0.0f;
    float natural_mass_ = 0.0f;  // density times area of its colliders, this step
};

}  // namespace engine
