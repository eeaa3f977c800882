#pragma once
// A walking character: an upright kinematic capsule moved by sweeps, sliding along
// walls, climbing steps up to the step offset and slopes up to the slope limit.
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld3D;

// Holds its world by reference: it must go before the world does.
class CharacterController {
public:
    CharacterController(PhysicsWorld3D& world, const CharacterDesc& desc);
    ~CharacterController();
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;

    // Moves by `displacement` as far as the world allows; hits() then lists what was
    // touched on the way, in order.
    CharacterFlags move(Vec3 displacement);
    bool grounded() const { return flags_.below; }
    CharacterFlags flags() const { return flags_; }
    std::span<const CharacterHit> hits() const { return hits_; }

    Vec3 position() const { return position_; }
    void set_position(Vec3 position);  // teleport
    ColliderId collider() const { return collider_; }  // the capsule others see
    const CharacterDesc& settings() const { return desc_; }
    void set_slope_limit(float degrees);
    void set_step_offset(float offset);

private:
    struct Attempt;
    bool walkable(Vec3 normal) const;
    Vec3 surface_normal(const RaycastHit& hit, Vec3 centre) const;
    std::optional<RaycastHit> cast(Vec3 centre, Vec3 direction, float distance) const;
    Vec3 slide(Vec3 centre, Vec3 motion, bool horizontal, Attempt& attempt) const;
    bool try_move(Vec3 centre, Vec3 displacement, float step, Attempt& attempt) const;
    Vec3 depenetrate(Vec3 centre) const;

    PhysicsWorld3D& world_;
    CharacterDesc desc_;
    ColliderId collider_;
    Vec3 position_;
    float min_ground_dot_ = 0.0f;
    CharacterFlags flags_;
    std::vector<CharacterHit> hits_;
};

}  // namespace engine
