/*
 * Runs a foot soldier as nested routines. on_create sets it up and starts the standing or the
 * patrolling loop; either one awaits AttackPlayer when a sight test succeeds, and that awaits
 * Shoot for one shot at a time. A caller is suspended while it awaits, so a single routine steers
 * the soldier at any moment. They share target, speedAmt, timeout and the last seen position.
 * Movement goes through MoveTowards to simple_move and the character controller, while SetSpeed
 * only picks the clip that matches.
 */
#include "infantry/AI.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/math.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/random.h"
#include "engine/world.h"

namespace infantry {

namespace {

constexpr int kSightBlockers = (1 << 10) | (1 << 19);  // 525312
constexpr int kPlayerLayer = 11;
constexpr int kPassiveLayer = 9;

}  // namespace

void AI::on_create() {
    myTransform = object().ref();
    timeout = 3;
    // A chance of 0.3 removes the soldier on a draw of 0.5, and a chance of 1 keeps it. The return
    // leaves a removed soldier without clips, target or routine.
    if (world().random().range(0.0f, 1.0f) > randomSpawnChance) {
        world().remove(object());
        return;
    }
    searchMask = kSightBlockers;
    // Must come before set_up_clips and the first fade, which both look for the Animation on this
    // object.
    if (!objectWithAnims) objectWithAnims = object().ref();
    set_up_clips();
    if (engine::SceneObject* cam = world().find_with_tag("MainCamera")) playerObj = cam->ref();
    controller = get_component<engine::CharacterControllerComponent>();
    // Gives each soldier its own reach, between one and five times the configured value: 20
    // becomes something from 20 to 100.
    attackRange = world().random().range(attackRange, attackRange * 5);
    fade("idle");
    // A target that is already set is kept; the camera is used only when there is none and
    // targetPlayer is on.
    if (!target && playerObj && targetPlayer) target = playerObj;
    start_routine(doPatrol ? Patrol() : StandWatch());
    if (!targetPlayer) object().set_layer(kPassiveLayer);
}

void AI::set_up_clips() {
    engine::SceneObject* o = objectWithAnims.get();
    auto* anim = o ? o->get_component<engine::Animation>() : nullptr;
    if (!anim) return;
    // The call without a clip name comes first, so that the next one can make "shoot" the
    // exception.
    anim->set_wrap_mode(engine::WrapMode::Loop);
    anim->set_wrap_mode("shoot", engine::WrapMode::Once);
    // The legs play below the shot, so that a soldier shoots while it walks.
    for (const char* legs : {"idle", "walk", "run"}) anim->set_layer(legs, -1);
    anim->set_layer("shoot", 0);
    anim->set_speed("walk", walkAnimSpeed);
    anim->set_speed("shoot", shootAnimSpeed);
    anim->set_speed("run", runAnimSpeed);
    anim->stop();
}

void AI::fade(std::string_view clip) {
    engine::SceneObject* o = objectWithAnims.get();
    if (auto* anim = o ? o->get_component<engine::Animation>() : nullptr) anim->cross_fade(clip, 0.3f);
}

// Zero without an Animation, which leaves Shoot with only its random pause.
float AI::shoot_length() {
    engine::SceneObject* o = objectWithAnims.get();
    auto* anim = o ? o->get_component<engine::Animation>() : nullptr;
    return anim ? anim->length("shoot") : 0.0f;
}

// Besides answering, this updates attackRangeAmt and targetDistance and sets pursueTarget on
// success. The distance test comes first, so the linecast is spared for a target out of range.
bool AI::CanSeeTarget() {
    const engine::SceneObject* t = target.get();
    if (!t) return false;
    attackRangeAmt = attackRange;
    const engine::Vec3 goal = t->transform().position();
    targetDistance = engine::distance(transform().position(), goal);
    if (targetDistance > attackRangeAmt) return false;
    // With eyeHeight 0.4 the line starts 1.4 units along the soldier's up axis from its pivot.
    const engine::Vec3 eye = transform().position() + transform().up() * (eyeHeight + 1);
    // Trigger volumes never block sight.
    if (engine::physics(world()).linecast(eye, goal, static_cast<uint32_t>(searchMask), engine::QueryTriggers::Ignore))
        return false;
    pursueTarget = true;
    return true;
}

// Chooses a clip and moves nothing. With walkSpeed 1, a speed of 1 walks, 1.5 runs and 0 idles.
void AI::SetSpeed(float speed) { fade(speed > walkSpeed ? "run" : speed > 0 ? "walk" : "idle"); }

void AI::turn_towards(engine::Vec3 offset, float fraction) {
    const engine::Quat to = engine::look(offset);
    transform().set_rotation(engine::slerp(transform().rotation(), to, fraction));
    // Keeps only the yaw, so the soldier stays upright whatever the slope to the point.
    transform().set_euler_angles({0, transform().euler_angles().y, 0});
}

// Takes one step towards p and returns true once it is within 0.5 units. Height is ignored, so a
// point straight overhead counts as reached.
bool AI::MoveTowards(engine::Vec3 p) {
    engine::Vec3 offset = p - transform().position();
    offset.y = 0;
    if (glm::length(offset) < 0.5f) {
        SetSpeed(0);
        return true;
    }
    turn_towards(offset, rotationSpeed * world().time().delta());
    // Scales the step by how well the soldier faces the goal. At 60 degrees off, a speedAmt of 6
    // moves it at 3 units/s; with the goal behind it the factor is 0 and it turns on the spot.
    const float factor = engine::clamp01(glm::dot(transform().forward(), engine::normalise(offset)));
    simple_move(transform().forward() * (speedAmt * factor));
    SetSpeed(speedAmt * factor);
    return false;
}

void AI::RotateTowards(engine::Vec3 p) {
    SetSpeed(0);
    engine::Vec3 offset = p - transform().position();
    offset.y = 0;
    if (glm::length(offset) < 0.1f) return;
    // Ten times the turning rate of MoveTowards: with rotationSpeed 5 and a 0.01 s step, the
    // fraction is 0.5 instead of 0.05.
    turn_towards(offset, rotationSpeed * world().time().delta() * 10);
}

void AI::simple_move(engine::Vec3 velocity) {
    engine::CharacterControllerComponent* cc = controller.get();
    if (!cc || !cc->enabled()) return;
    cc->simple_move(velocity);
    // Loose bodies walked into are pushed along; the player's are not, nor what it steps onto.
    for (const engine::ControllerColliderHit& hit : cc->hits()) {
        engine::Rigidbody* body = hit.rigidbody;
        if (!body || body->is_kinematic || !hit.object || hit.object->layer() == kPlayerLayer) continue;
        if (hit.move_direction.y < -0.3f) continue;
        // Sets the velocity instead of adding to it, so steady contact does not build up speed.
        // With pushPower 5, a direction of (0.6, 0, 0.8) gives (3, 0, 4).
        body->set_velocity({hit.move_direction.x * pushPower, 0, hit.move_direction.z * pushPower});
    }
}

bool AI::grounded() const {
    const engine::CharacterControllerComponent* cc = controller.get();
    return cc && cc->is_grounded();
}

engine::Routine AI::StandWatch() {
    for (;;) {
        fade("idle");
        if (grounded()) {
            const double now = world().time().time();
            if (now - lastSearchTime > 0.75) {
                // Stamped before the attack is awaited, so after an attack longer than 0.75 s the
                // next look comes at once.
                lastSearchTime = now;
                if (CanSeeTarget()) co_await AttackPlayer();
            }
        } else {
            // Pushes an airborne soldier down until the controller reports ground; it does not
            // look for a target meanwhile.
            simple_move(-transform().up());
        }
        co_await engine::next_physics_step();
    }
}

engine::Routine AI::Patrol() {
    for (;;) {
        ++n;
        if (!grounded()) {
            // Only the search is skipped in the air; the walk towards the waypoint below still
            // runs.
            simple_move(-transform().up());
        } else if (target && world().time().time() - lastSearchTime > 0.75) {
            lastSearchTime = world().time().time();
            if (CanSeeTarget()) co_await AttackPlayer();
        }
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        // Without a destination the soldier stands idle and keeps looking.
        if (const engine::SceneObject* goal = waygo.get()) MoveTowards(goal->transform().position());
        else SetSpeed(0);
        co_await engine::next_physics_step();
    }
}

engine::Routine AI::AttackPlayer() {
    for (;;) {
        // A target removed meanwhile ends the attack before anything else is decided.
        if (!target) {
            speedAmt = walkSpeed;
            co_return;
        }
        if (CanSeeTarget()) {
            if (pursueTarget) lastVisiblePlayerPosition = target->transform().position();
            lastVisiblePlayerPosition.y -= 0.25f;
            const float d = engine::distance(transform().position(), target->transform().position());
            if (d > attackRange) {
                speedAmt = walkSpeed;
                co_return;
            }
            speedAmt = runSpeed;
            // Refilled on each pass with the target in sight, so the search time starts from the
            // last sighting.
            timeout = 3;
            // With the default ranges, a target seen at 20 units is chased, at 10 chased and shot
            // at, and at 4 only turned towards and shot at.
            if (d > dontComeCloserRange) MoveTowards(lastVisiblePlayerPosition);
            else RotateTowards(lastVisiblePlayerPosition);
            if (d < shootRange) co_await Shoot();
        } else if (timeout > 0) {
            speedAmt = runSpeed;
            SearchPlayer(lastVisiblePlayerPosition);
        } else if (!CanSeeTarget()) {
            speedAmt = walkSpeed;
            co_return;
        }
        co_await engine::next_frame();
    }
}

engine::Routine AI::Shoot() {
    if (!target) co_return;
    // Snaps to the target at once and can tilt the body; the next turn_towards levels it again.
    transform().look_at(target->transform().position());
    fade("shoot");
    speedAmt = 0;
    // Puts the legs to idle on their own layer, below the shot clip just started.
    SetSpeed(0);
    const float delay = std::max(delayShootTime, 0.0f);
    co_await engine::wait_seconds(delay);
    // A target gone during the delay skips the rest of the turn: no shot at nothing.
    if (!target) co_return;
    // This class only times the shot; whatever handles "Fire" carries it out.
    world().send_message(object(), "Fire", {}, true);
    // Waits out the rest of the clip, then a random extra. A 1 s clip with a 0.35 s delay and
    // shotDuration 0 pauses for 0.65 to 1.4 s.
    const float pause = std::max(shoot_length() - delay, 0.0f) +
                        world().random().range(shotDuration, shotDuration + 0.75f);
    co_await engine::wait_seconds(std::max(pause, 0.0f));
}

void AI::SearchPlayer(engine::Vec3 p) {
    // The order of the tests matters: MoveTowards runs only while the target is still hidden, so a
    // target back in sight stops the search step.
    if (timeout > 0 && !CanSeeTarget() && !MoveTowards(p)) timeout -= world().time().delta();
}

void AI::describe(engine::Describe<AI>& d) {
    // attackRange and lastVisiblePlayerPosition come from the base class and are registered here
    // along with the soldier's own fields.
    d.field("playerObj", &AI::playerObj)
        .field("weaponObj", &AI::weaponObj)
        .field("controller", &AI::controller)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("walkAnimSpeed", &AI::walkAnimSpeed)
        .field("runAnimSpeed", &AI::runAnimSpeed)
        .field("speedAmt", &AI::speedAmt)
        .field("pushPower", &AI::pushPower)
        .field("rotationSpeed", &AI::rotationSpeed)
        .field("targetPlayer", &AI::targetPlayer)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("shotDuration", &AI::shotDuration)
        .field("shootAnimSpeed", &AI::shootAnimSpeed)
        .field("attackRangeAmt", &AI::attackRangeAmt)
        .field("sneakRangeMod", &AI::sneakRangeMod)
        .field("shootAngle", &AI::shootAngle)
        .field("dontComeCloserRange", &AI::dontComeCloserRange)
        .field("delayShootTime", &AI::delayShootTime)
        .field("eyeHeight", &AI::eyeHeight)
        .field("pickNextWaypointDistance", &AI::pickNextWaypointDistance)
        .field("target", &AI::target)
        .field("lastSearchTime", &AI::lastSearchTime)
        .field("targetDistance", &AI::targetDistance)
        .field("pursueTarget", &AI::pursueTarget)
        .field("lastVisiblePlayerPosition", &AI::lastVisiblePlayerPosition)
        .field("timeout", &AI::timeout)
        .field("heardPlayer", &AI::heardPlayer)
        .field("myTransform", &AI::myTransform)
        .field("doPatrol", &AI::doPatrol)
        .field("patrolOnce", &AI::patrolOnce)
        .field("walkOnPatrol", &AI::walkOnPatrol)
        .field("searchMask", &AI::searchMask)
        .field("countBackwards", &AI::countBackwards)
        .field("SoldierWayPoint", &AI::SoldierWayPoint)
        .field("n", &AI::n)
        .field("waygo", &AI::waygo);
}

}  // namespace infantry
