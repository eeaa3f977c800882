#include "aircraft/FighterAI.h"

#include <cmath>

#include "engine/math.h"
#include "engine/world.h"

namespace aircraft {

void FighterAI::head_back(engine::Vec3 position, bool low, float dt) {
    engine::Transform& t = transform();
    engine::Vec3 d = engine::inverse(t.rotation()) * engine::normalise(centerPoint - position);
    // With the centre behind, its pull fades as the fighter points away (none at all dead
    // astern), and a fighter flying straight out would never come back: it turns as for a
    // centre abeam, on the side where the centre lies (dead astern: over the top), until
    // the centre is ahead again.
    if (d.z < 0) {
        const engine::Vec3 side(d.x, d.y, 0);
        d = glm::length(side) > kAstern ? engine::normalise(side) : engine::Vec3(0, 1, 0);
    }
    rollInput = engine::clamp(-d.x, -1, 1);
    if (low)
        pitchInput += (kClimbInput - pitchInput) * engine::clamp(2 * dt, 0, 1);
    else
        pitchInput = engine::clamp(d.y, -1, 1);
}

// A new choice only once the timer has run out; the old one holds until then.
void FighterAI::wander(float dt) {
    decisionTimer -= dt;
    if (decisionTimer > 0) return;
    engine::Random& r = world().random();
    if (r.value() < 0.2f) {
        rollInput = r.range(-1.0f, 1.0f);
        pitchInput = r.range(-0.5f, 0.5f);
    } else {
        rollInput = r.range(-0.2f, 0.2f);
        pitchInput = r.range(-0.2f, 0.2f);
    }
    decisionTimer = r.range(3.0f, 4.0f);
}

void FighterAI::on_frame() {
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    const engine::Vec3 p = t.position();
    const float h = std::hypot(p.x - centerPoint.x, p.z - centerPoint.z);
    const bool low = p.y < minAltitude + kFloorMargin;
    if (h > kReturnShare * maxRadius || low)
        head_back(p, low, dt);
    else
        wander(dt);
    // Roll first, then pitch, then yaw, in the fighter's own frame.
    const engine::Quat turn = engine::euler(-pitchInput * pitchSpeed * dt, rollInput * turnFactor * dt,
                                            -rollInput * rollSpeed * dt);
    t.set_rotation(engine::rotate_towards(t.rotation(), t.rotation() * turn, kMaxTurn * dt));
    engine::Vec3 next = p + t.forward() * moveSpeed * dt;
    if (next.y < minAltitude) next.y = minAltitude;
    t.set_position(next);
}

void FighterAI::describe(engine::Describe<FighterAI>& d) {
    d.field("moveSpeed", &FighterAI::moveSpeed)
        .field("pitchSpeed", &FighterAI::pitchSpeed)
        .field("rollSpeed", &FighterAI::rollSpeed)
        .field("turnFactor", &FighterAI::turnFactor)
        .field("centerPoint", &FighterAI::centerPoint)
        .field("maxRadius", &FighterAI::maxRadius)
        .field("minAltitude", &FighterAI::minAltitude)
        .field("rollInput", &FighterAI::rollInput)
        .field("pitchInput", &FighterAI::pitchInput)
        .field("decisionTimer", &FighterAI::decisionTimer)
        .field("oldpoint", &FighterAI::oldpoint);
}

}  // namespace aircraft
