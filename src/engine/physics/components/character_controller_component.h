#pragma once
// The character controller as a scene component (registered as "CharacterController"):
// a capsule that others collide with, ray casts hit and triggers see, moved only by
// move(). The object's transform follows each move; moving the object by code places the
// capsule there before the next move.
//
// What the last move touched is listed by hits(), in order. The pointers in it are valid
// until the end of the frame; read them right after move().
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/components/collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr bool has(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

struct ControllerColliderHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider is on, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 move_direction{0.0f};
    float move_length = 0.0f;
};

class CharacterControllerComponent : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f};  // capsule centre relative to the object's position
    float slope_limit = 45.0f;
    float step_offset = 0.3f;
    float skin_width = 0.02f;

    CollisionFlags move(Vec3 motion);
    // Moves at `speed` metres a second for this frame, falling under gravity when in the air.
    CollisionFlags simple_move(Vec3 speed);
    bool is_grounded() const { return grounded_; }
    CollisionFlags collision_flags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }  // of the last move
    std::span<const ControllerColliderHit> hits() const { return hits_; }

    void on_enable();
    void on_disable();
    static void describe(Describe<CharacterControllerComponent>& d);

protected:
    bool shape(Vec3, ShapeDesc&, Vec3&) const override { return false; }
    bool built_by_system() const override { return false; }

private:
    CharacterDesc wanted() const;
    bool ready();  // the controller exists, matches the fields and stands where the object is

    std::unique_ptr<CharacterController> controller_;
    CharacterDesc built_;
    Vec3 synced_position_{0.0f};
    Vec3 velocity_{0.0f};
    float fall_speed_ = 0.0f;  // simple_move's own gravity
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits_;
};

}  // namespace engine
