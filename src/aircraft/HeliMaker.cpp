/*
 * Spawns copies of a template one at a time on a timer until a set count is reached. on_frame
 * keeps the timer and the limit, while spawn works out the next position from the count, makes the
 * copy and passes it on to be named and given a route.
 */
#include "aircraft/HeliMaker.h"

#include <cmath>

#include "aircraft/spawn_waves.h"
#include "engine/world.h"

namespace aircraft {

// The clock starts now, so the first helicopter comes one full rate later.
void HeliMaker::on_start() { ti = static_cast<float>(world().time().time()); }

void HeliMaker::on_frame() {
    const float now = static_cast<float>(world().time().time());
    if (now - ti < rate) return;
    ti = now;
    if (ctr < Number) spawn();
}

void HeliMaker::spawn() {
    const engine::Vec3 own = transform().position();
    // In double, so a large count times the spacing cannot overflow.
    const double x = static_cast<double>(own.x) + static_cast<double>(distanceBetween) * ctr;
    // The whole x coordinate is wrapped, the spawner's own x included: from x 10 with spacing 40
    // and maxDistance 100, the spawns fall at 10, 50, 90 and then 130 wrapped to 30.
    v3 = engine::Vec3(static_cast<float>(maxDistance > 0 ? std::fmod(x, static_cast<double>(maxDistance)) : x), own.y,
                      own.z);
    // Counted after the position is worked out, so the first copy has no offset, yet before
    // naming, so names are given numbers from 1.
    ++ctr;
    const engine::SceneObject* tpl = Go.get();
    if (!tpl) return;
    engine::Ref<engine::SceneObject> copy = world().instantiate(Go, v3, tpl->transform().rotation());
    if (engine::SceneObject* heli = copy.get()) {
        name_after(*heli, *tpl, ctr);
        hand_route(object(), *heli);
    }
}

void HeliMaker::describe(engine::Describe<HeliMaker>& d) {
    d.field("Go", &HeliMaker::Go)
        .field("v3", &HeliMaker::v3)
        .field("Number", &HeliMaker::Number)
        .field("distanceBetween", &HeliMaker::distanceBetween)
        .field("maxDistance", &HeliMaker::maxDistance)
        .field("rate", &HeliMaker::rate)
        .field("ti", &HeliMaker::ti)
        .field("ctr", &HeliMaker::ctr);
}

}  // namespace aircraft
