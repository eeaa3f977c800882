/*
 * Moves a ball by setting its body's velocity from direction and speed, so direction gives only
 * the heading. A zero direction keeps it at rest, with its timer stopped. A flying ball is first
 * tested against the field limits, then armed once its timer passes ARMING_TIME. Walls and bricks
 * turn it through bounce, and retire takes it out and reports to BallMaker.
 */
#include "minigame/BallMove.h"

#include <cmath>

#include "engine/math.h"
#include "engine/physics/components/collider.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/world.h"
#include "minigame/BallMaker.h"

namespace minigame {

void BallMove::on_create() {
    ti = 0;
    set_collider(false);
    speed = START_SPEED;
}

bool BallMove::flying() const { return engine::normalise(direction) != engine::Vec3(0.0f); }

void BallMove::on_frame() {
    // Zero velocity is still applied, which cancels any motion the resting body has picked up.
    if (!flying()) {
        apply_velocity();
        return;
    }
    ti += world().time().delta();
    if (outside_limits()) {
        retire();
        return;
    }
    if (!a && ti > ARMING_TIME) {
        set_collider(true);
        a = true;
    }
    apply_velocity();
}

// A limit that isn't set doesn't bind; the others compare with the wall object's position, not its
// surface.
bool BallMove::outside_limits() const {
    const engine::Vec3 p = transform().position();
    if (auto* w = leftW.get(); w && p.x < w->transform().position().x) return true;
    if (auto* w = rightW.get(); w && p.x > w->transform().position().x) return true;
    if (auto* w = BottomW.get(); w && p.y < w->transform().position().y) return true;
    if (auto* w = topW.get(); w && p.y > w->transform().position().y) return true;
    return false;
}

void BallMove::bounce(bool flip_x, bool flip_y) {
    if (flip_x && !flipped_x_) {
        direction.x = -direction.x;
        // Set only inside a physics step, since on_physics_step is what clears it. In one step,
        // (3, 4) hit by an x edge and then a corner becomes (-3, 4), then (-3, -4).
        flipped_x_ = world().time().in_physics_step();
    }
    if (flip_y && !flipped_y_) {
        direction.y = -direction.y;
        flipped_y_ = world().time().in_physics_step();
    }
    apply_velocity();  // at once, so the rest of this frame's steps already go the new way
}

bool BallMove::retire(bool finish_volley) {
    // The limits and the bottom wall can both retire one ball; a second count would make BallMaker
    // start the row too early.
    if (retired_) return false;
    retired_ = true;
    world().remove(object());
    if (BallMaker* maker = BallMaker::find(world())) maker->ball_gone(finish_volley);
    return true;
}

// The 2D circle when the ball has one, else its 3D sphere.
void BallMove::set_collider(bool on) {
    if (auto* c = get_component<engine::CircleCollider2D>()) c->set_enabled(on);
    else if (auto* s = get_component<engine::SphereCollider>()) s->set_enabled(on);
}

// With a 2D body its (x, y); otherwise the 3D body's whole velocity. Never NaN into physics.
void BallMove::apply_velocity() {
    const engine::Vec3 v = engine::normalise(direction) * speed;
    // A NaN or infinite component leaves the body's last velocity in place.
    if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))) return;
    if (auto* rb = get_component<engine::Rigidbody2D>()) rb->set_velocity({v.x, v.y});
    else if (auto* body = get_component<engine::Rigidbody>()) body->set_velocity(v);
}

void BallMove::describe(engine::Describe<BallMove>& d) {
    d.field("speed", &BallMove::speed)
        .field("ti", &BallMove::ti)
        .field("direction", &BallMove::direction)
        .field("leftW", &BallMove::leftW)
        .field("rightW", &BallMove::rightW)
        .field("topW", &BallMove::topW)
        .field("BottomW", &BallMove::BottomW)
        .field("v3", &BallMove::v3)
        .field("m", &BallMove::m)
        .field("a", &BallMove::a)
        .field("lastPos", &BallMove::lastPos)
        .field("pos", &BallMove::pos);
}

}  // namespace minigame
