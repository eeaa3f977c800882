/*
 * Ties a scene object to a capsule character. Before a move, ready() brings the controller in line
 * with the component's fields and the object's position; afterwards the result is written back to
 * the transform, and the hits are translated into scene colliders and bodies. simple_move() adds
 * its own falling speed on top.
 */
#include "engine/physics/components/character_controller_component.h"

#include "engine/physics/components/physics_3d_system.h"

namespace engine {

CharacterDesc CharacterControllerComponent::wanted() const {
    CharacterDesc d;
    d.radius = radius;
    d.height = height;
    d.center = center;
    d.slope_limit = slope_limit;
    d.step_offset = step_offset;
    d.skin_width = skin_width;
    d.layer = object().layer();
    d.user_data = Physics3DSystem::user_data_of(*this);
    d.position = transform().position();
    return d;
}

bool CharacterControllerComponent::ready() {
    auto* s = world().service<Physics3DSystem>();
    if (!s || !is_active_and_enabled()) return false;
    const CharacterDesc want = wanted();
    // These settings are fixed when the capsule is made, so a change needs a new controller; slope
    // limit and step offset have setters and are passed on below.
    const bool rebuild = !controller_ || want.radius != built_.radius || want.height != built_.height ||
                         want.center != built_.center || want.skin_width != built_.skin_width ||
                         want.layer != built_.layer;
    if (rebuild) {
        // The old capsule must leave the world before the new one is added, or both would stand
        // there during construction.
        controller_.reset();
        controller_ = std::make_unique<CharacterController>(s->physics(), want);
        built_ = want;
        synced_position_ = want.position;
    }
    if (want.slope_limit != built_.slope_limit) controller_->set_slope_limit(built_.slope_limit = want.slope_limit);
    if (want.step_offset != built_.step_offset) controller_->set_step_offset(built_.step_offset = want.step_offset);
    if (want.position != synced_position_) {
        controller_->set_position(want.position);
        synced_position_ = want.position;
    }
    return true;
}

CollisionFlags CharacterControllerComponent::move(Vec3 motion) {
    hits_.clear();
    if (!ready()) return CollisionFlags::None;
    const Vec3 before = controller_->position();
    const CharacterFlags f = controller_->move(motion);
    transform().set_position(controller_->position());
    // Read back from the transform, so that ready() compares like with like and doesn't take the
    // character's own move for a teleport.
    synced_position_ = transform().position();
    const float dt = world().time().delta();
    velocity_ = dt > 0.0f ? (controller_->position() - before) / dt : Vec3(0.0f);
    grounded_ = f.below;
    // Bits follow CollisionFlags: touching a wall while on the ground gives 1 + 4 = 5.
    flags_ = static_cast<CollisionFlags>((f.sides ? 1 : 0) | (f.above ? 2 : 0) | (f.below ? 4 : 0));
    const auto* s = world().service<Physics3DSystem>();
    for (const CharacterHit& h : controller_->hits()) {
        Collider* c = s->collider_of(h.collider.user_data);
        if (!c) continue;
        hits_.push_back({c, &c->object(), s->rigidbody_of(h.collider.body), h.point, h.normal, h.move_direction,
                         h.move_length});
    }
    return flags_;
}

CollisionFlags CharacterControllerComponent::simple_move(Vec3 speed) {
    const float dt = world().time().delta();
    const auto* s = world().service<Physics3DSystem>();
    // Downward gravity as a positive number. In the air at 9.81 and a step of 0.02 seconds, the
    // fall speed grows by about 0.196 a call; the caller's y speed is ignored.
    const float g = s ? -s->gravity().y : 9.81f;
    // Grounded, it still presses down a little so that it stays grounded.
    fall_speed_ = grounded_ ? g * dt : fall_speed_ + g * dt;
    return move(Vec3(speed.x, -fall_speed_, speed.z) * dt);
}

void CharacterControllerComponent::on_enable() { ready(); }

// Dropping the controller takes its capsule out of the world; ready() makes a new one once enabled
// again.
void CharacterControllerComponent::on_disable() {
    controller_.reset();
    hits_.clear();
    grounded_ = false;
}

void CharacterControllerComponent::describe(Describe<CharacterControllerComponent>& d) {
    d.field("radius", &CharacterControllerComponent::radius)
        .field("height", &CharacterControllerComponent::height)
        .field("center", &CharacterControllerComponent::center)
        .field("slope_limit", &CharacterControllerComponent::slope_limit)
        .field("step_offset", &CharacterControllerComponent::step_offset)
        .field("skin_width", &CharacterControllerComponent::skin_width);
}

}  // namespace engine
