/*
 * Drives the moving pieces with endless routines that take one step a frame, and the others with
 * trigger, damage and frame callbacks. Each mover keeps its direction between steps and turns only
 * once it has passed an end, so it overshoots slightly instead of stopping exactly there.
 */
#include "infantry/level_pieces.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "platform/fps_kit/PlayerHitPoints.h"
#include "terrain/RopeRootSystem.h"

namespace infantry {

engine::Routine MovingElevator::travel() {
    pointA = transform().position();
    for (;;) {
        if (const engine::SceneObject* bottom = pointB.get()) {
            const float y = transform().position().y;
            // From a start height of 10 with steps of 1, it goes to 11, turns, and then passes 10,
            // 9 and so on. Between the ends neither test holds and the direction stays.
            if (y > pointA.y) direction = -1;
            else if (y < bottom->transform().position().y) direction = 1;
            const float step = world().time().delta() * 60 * speed * direction;
            transform().set_position(transform().position() + engine::Vec3(0, step, 0));
        }
        // Kept outside the test so that a missing `pointB` still yields; otherwise the loop would
        // spin without ever giving the frame back.
        co_await engine::next_frame();
    }
}

engine::Routine MovingPlatform::travel() {
    for (;;) {
        const engine::SceneObject* a = pointA.get();
        const engine::SceneObject* b = pointB.get();
        if (a && b) {
            const float z = transform().position().z;
            // `pointA` has to be the end with the smaller z. Only z is compared, so x simply
            // follows from the equal and opposite step.
            if (z < a->transform().position().z) direction = 1;
            else if (z > b->transform().position().z) direction = -1;
            const float step = world().time().delta() * 60 * direction * speed;
            transform().set_position(transform().position() + engine::Vec3(-step, 0, step));
        }
        co_await engine::next_frame();
    }
}

void ElevatorCrushCollider::on_trigger_enter(engine::Collider& other) {
    if (fxPlayed || !other.object().compare_tag("Player")) return;
    auto* player = other.object().get_component_in_parent<platform::PlayerHitPoints>();
    if (!player) return;
    // One more than the full hit points, so the amount exceeds even an unhurt player's health.
    player->apply_fatal_damage(player->maxHitPoints + 1);
    if (!squishSnd.empty())
        engine::audio(world()).play_clip_at_point(squishSnd.resolve(world()), player->transform().position(), 0.75f);
    // Set only after a player was really hit, so a tagged collider without hit points does not use
    // up the trap.
    fxPlayed = true;
}

void EdgeClimbTriggerActivate::on_trigger_enter(engine::Collider&) {
    // Nothing here switches it off again, so later entries change nothing while it stays enabled.
    if (engine::Collider* c = triggerToActivate.get()) c->set_enabled(true);
}

void ChainLink::ApplyDamage(float amount) {
    // Zero, negative and NaN amounts are ignored; above that the size does not matter, as one hit
    // only raises the chain's flag.
    if (!(amount > 0)) return;
    if (auto* chain = object().get_component_in_parent<terrain::RopeRootSystem>()) chain->isNeedTobreak = true;
}

void ChainLink::on_frame() {
    // Having a parent means the link is still attached. Once it has none, the kinematic test lets
    // the switch happen once and leaves the body alone afterwards.
    if (transform().parent()) return;
    if (auto* body = get_component<engine::Rigidbody>(); body && body->is_kinematic) {
        body->is_kinematic = false;
        body->use_gravity = true;
    }
}

// Registered by name as an operation, with no fields, since the link keeps no state of its own.
void ChainLink::describe(engine::Describe<ChainLink>& d) { d.op("ApplyDamage", &ChainLink::ApplyDamage); }

void MovingElevator::describe(engine::Describe<MovingElevator>& d) {
    d.field("pointB", &MovingElevator::pointB)
        .field("pointA", &MovingElevator::pointA)
        .field("speed", &MovingElevator::speed)
        .field("direction", &MovingElevator::direction);
}

void MovingPlatform::describe(engine::Describe<MovingPlatform>& d) {
    d.field("pointB", &MovingPlatform::pointB)
        .field("pointA", &MovingPlatform::pointA)
        .field("speed", &MovingPlatform::speed)
        .field("direction", &MovingPlatform::direction);
}

void ElevatorCrushCollider::describe(engine::Describe<ElevatorCrushCollider>& d) {
    d.field("squishSnd", &ElevatorCrushCollider::squishSnd).field("fxPlayed", &ElevatorCrushCollider::fxPlayed);
}

void EdgeClimbTriggerActivate::describe(engine::Describe<EdgeClimbTriggerActivate>& d) {
    d.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

}  // namespace infantry
