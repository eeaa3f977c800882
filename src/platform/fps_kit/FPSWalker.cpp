/*
 * Drives the player's body once per frame from the kit input. Looking turns the body first, so
 * walking uses the new facing; the walk then moves the controller and works out from the result
 * whether the walker is grounded, climbing or falling. Riding comes last because it needs that
 * fresh grounded state to choose the parent. The grounded flag carries over to the next frame,
 * where it decides between sprinting, jumping and gravity.
 */
#include "platform/fps_kit/FPSWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/world.h"
#include "platform/fps_kit/KitInput.h"
#include "platform/fps_kit/PlayerHitPoints.h"
#include "platform/fps_kit/kit_damage.h"

namespace platform {

namespace {

// What the walker's own rays see: every layer but "Ignore Raycast" and the player's body.
constexpr uint32_t kWorldLayers = engine::kDefaultQueryLayers & ~(1u << kPlayerLayer);
// Grounded, the walker presses down a little so that it stays grounded going down slopes.
constexpr float kStickDown = 2;  // units/s

// The object up the parents (itself first) with a kinematic body: what carries the walker.
engine::SceneObject* carrier_of(engine::SceneObject* o) {
    // The search starts at the object itself, so a plain floor piece under a moving elevator still
    // finds the elevator's body. A null start gives null.
    for (; o; o = o->transform().parent())
        if (auto* body = o->get_component<engine::Rigidbody>(); body && body->enabled() && body->is_kinematic) return o;
    return nullptr;
}

}  // namespace

KitInput* kit_input(engine::World& world) { return world.find_component<KitInput>(); }

void FPSWalker::on_create() {
    controller_ = get_component<engine::CharacterControllerComponent>();
    hit_points_ = get_component<PlayerHitPoints>();
    // Taken from the scene when unset, so that ride() has a parent to return the walker to after a
    // platform.
    if (!mainObj) mainObj = transform().parent();
    // Starts from the placed facing; otherwise the first look would snap the body to 0 degrees.
    yaw = transform().euler_angles().y;
    air_top_ = transform().position().y;
}

void FPSWalker::on_frame() {
    const float dt = world().time().delta();
    if (!(dt > 0)) return;
    const PlayerHitPoints* hp = hit_points_.get();
    // A dead player's body stays where it fell, ignoring the controls.
    const KitInput* in = hp && hp->dead() ? nullptr : kit_input(world());
    if (in) {
        look(*in);
        use(*in);
    }
    // Runs without input too, so a dead player in mid-air still falls to the ground.
    walk(in, dt);
    ride();
}

void FPSWalker::look(const KitInput& in) {
    // Wraps into one turn: 350 degrees plus 10 look units at sensitivity 2 is 370, kept as 10.
    yaw = engine::repeat(yaw + in.lookX * lookSensitivity, 360);
    // The limits are sorted first because std::clamp is undefined when the lower bound exceeds the
    // upper.
    pitch = std::clamp(pitch + in.lookY * lookSensitivity, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    // Both angles build on their last value, so a single NaN from the input would otherwise stay
    // for good.
    if (!std::isfinite(yaw)) yaw = 0;
    if (!std::isfinite(pitch)) pitch = 0;
    // Only yaw turns the body; pitch stays a field, which keeps the capsule upright and the
    // walking direction level.
    transform().set_rotation(engine::euler(0, yaw, 0));
}

void FPSWalker::walk(const KitInput* in, float dt) {
    engine::CharacterControllerComponent* cc = controller_.get();
    if (!cc || !cc->enabled()) return;
    inputX = in ? std::clamp(in->moveX, -1.0f, 1.0f) : 0.0f;
    inputY = in ? std::clamp(in->moveY, -1.0f, 1.0f) : 0.0f;
    crouched = in && in->crouchHold;
    // Reads grounded as the previous frame's move left it, since this frame's move is still to
    // come.
    sprintActive = in && in->sprintHold && inputY > 0 && !crouched && grounded;
    // Holding both lean keys cancels out to 0. At leanSpeed 4 a full lean from upright takes a
    // quarter of a second.
    const float lean = in ? static_cast<float>(in->leanRightHold) - static_cast<float>(in->leanLeftHold) : 0.0f;
    leanAmt = engine::move_towards(leanAmt, lean, leanSpeed * dt);
    leanPos = leanAmt * leanDistance;
    const float height = crouched ? crouchHeight : standHeight;
    if (cc->height != height) cc->height = height;

    engine::Vec3 dir = transform().right() * inputX + transform().forward() * inputY;
    dir.y = 0;
    // Only longer vectors are shortened: a diagonal (1, 1) of length 1.41 becomes 1, while a
    // half-pushed stick keeps its half speed.
    if (glm::length(dir) > 1) dir = engine::normalise(dir);
    const float speed = crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;

    climbing = inputY > 0 && in_climb_volume();
    // Climbing is tested first, so it replaces both gravity and jumping for the frame.
    if (climbing) {
        verticalSpeed = climbSpeed;
        jumping = false;
    } else if (grounded && !jumping) {
        // Set anew every grounded frame, so gravity does not pile up while standing and a walk off
        // a ledge begins at -2.
        verticalSpeed = -kStickDown;
        if (in && in->jumpPress) {
            verticalSpeed = jumpSpeed;
            jumping = true;
        }
    } else {
        verticalSpeed -= gravity * dt;
    }
    const engine::CollisionFlags flags = cc->move(dir * (speed * dt) + engine::Vec3(0, verticalSpeed * dt, 0));
    // Without this a jump under a low ceiling would hang there until gravity had used up the
    // speed.
    if (engine::has(flags, engine::CollisionFlags::Above) && verticalSpeed > 0) verticalSpeed = 0;

    const float y = transform().position().y;
    // The controller may still report ground just after take-off; asking for no upward speed keeps
    // that from ending the jump at once.
    grounded = cc->is_grounded() && verticalSpeed <= 0;
    if (grounded || climbing) {
        jumping = jumping && !grounded;
        fallingDistance = 0;
        air_top_ = y;
    } else {
        // The drop counts from the peak, not the ledge: a jump from 0 up to 0.7 that ends at -2
        // gives 2.7.
        air_top_ = std::max(air_top_, y);
        fallingDistance = air_top_ - y;
    }
}

void FPSWalker::ride() {
    engine::SceneObject* carrier = nullptr;
    if (grounded) {
        const engine::CharacterControllerComponent* cc = controller_.get();
        const float half = cc ? cc->height * 0.5f : 1.0f;
        const engine::Vec3 centre = transform().position() + (cc ? cc->center : engine::Vec3(0));
        // The ray starts at the capsule's centre and reaches 0.3 past its foot, 1.3 units for a
        // height of 2, which bridges small gaps below.
        if (auto hit = engine::physics(world()).raycast(centre, {0, -1, 0}, half + 0.3f, kWorldLayers,
                                                         engine::QueryTriggers::Ignore))
            carrier = carrier_of(hit->object);
    }
    // In the air there is no carrier, so a jump off a platform already puts the walker back under
    // mainObj.
    engine::SceneObject* wanted = carrier ? carrier : mainObj.get();
    if (transform().parent() != wanted) transform().set_parent(wanted, true);
}

bool FPSWalker::in_climb_volume() {
    const engine::CharacterControllerComponent* cc = controller_.get();
    const engine::Vec3 centre = transform().position() + (cc ? cc->center : engine::Vec3(0));
    // Volumes are triggers, so triggers must be included here, and they may lie on any layer.
    engine::physics(world()).overlap_sphere(centre, cc ? cc->radius : 0.5f, engine::kAllLayers, found_,
                                            engine::QueryTriggers::Collide);
    bool inside = false;
    for (engine::Collider* c : found_)
        if (c->is_trigger && c->enabled()) {
            auto* v = c->object().get_component<ClimbVolume>();
            inside = inside || (v && v->enabled());
        }
    // Emptied so no collider pointer outlives the call; the vector keeps its capacity for the next
    // one.
    found_.clear();
    return inside;
}

void FPSWalker::use(const KitInput& in) {
    // Acts on the frame the key goes down, so holding it does not repeat the use.
    const bool pressed = in.useHold && !used_;
    used_ = in.useHold;
    if (!pressed) return;
    engine::SceneObject* view = eyes.get();
    if (!view)
        if (engine::Camera* cam = engine::Camera::main(world())) view = &cam->object();
    if (!view) return;
    auto hit = engine::physics(world()).raycast(view->transform().position(), view->transform().forward(), useDistance,
                                                kWorldLayers, engine::QueryTriggers::Collide);
    if (!hit || !hit->object) return;
    // The player's hit points component gets the item first; the message is the way for a walker
    // without one.
    if (PlayerHitPoints* hp = hit_points_.get()) hp->use_item(*hit->object);
    else world().send_message(*hit->object, "PickUpItem");
}

void FPSWalker::describe(engine::Describe<FPSWalker>& d) {
    d.field("walkSpeed", &FPSWalker::walkSpeed)
        .field("sprintSpeed", &FPSWalker::sprintSpeed)
        .field("crouchSpeed", &FPSWalker::crouchSpeed)
        .field("climbSpeed", &FPSWalker::climbSpeed)
        .field("jumpSpeed", &FPSWalker::jumpSpeed)
        .field("gravity", &FPSWalker::gravity)
        .field("lookSensitivity", &FPSWalker::lookSensitivity)
        .field("minPitch", &FPSWalker::minPitch)
        .field("maxPitch", &FPSWalker::maxPitch)
        .field("standHeight", &FPSWalker::standHeight)
        .field("crouchHeight", &FPSWalker::crouchHeight)
        .field("leanDistance", &FPSWalker::leanDistance)
        .field("leanSpeed", &FPSWalker::leanSpeed)
        .field("useDistance", &FPSWalker::useDistance)
        .field("mainObj", &FPSWalker::mainObj)
        .field("eyes", &FPSWalker::eyes)
        .field("yaw", &FPSWalker::yaw)
        .field("pitch", &FPSWalker::pitch)
        .field("inputX", &FPSWalker::inputX)
        .field("inputY", &FPSWalker::inputY)
        .field("leanAmt", &FPSWalker::leanAmt)
        .field("leanPos", &FPSWalker::leanPos)
        .field("sprintActive", &FPSWalker::sprintActive)
        .field("crouched", &FPSWalker::crouched)
        .field("jumping", &FPSWalker::jumping)
        .field("grounded", &FPSWalker::grounded)
        .field("climbing", &FPSWalker::climbing)
        .field("fallingDistance", &FPSWalker::fallingDistance)
        .field("verticalSpeed", &FPSWalker::verticalSpeed);
}

}  // namespace platform
