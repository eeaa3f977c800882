#pragma once
// The aircraft tests' world: the route movers' fixture, with a log of the shots a gun makes
// (each new copy of a template, with the time it appeared).
#include <vector>

#include "vehicles/vehicles_fixture.h"

namespace aircraft::test {

class AircraftTest : public vehicles::test::MoverTest {
protected:
    using MoverTest::MoverTest;

    // Steps `seconds` of frames; after each, every copy of `tpl` not seen before is logged.
    // The times of the copies made in those frames.
    std::vector<double> shots_over(float seconds, const std::string& tpl, float dt = engine::testing::World::frame_time) {
        const std::string name = tpl + "(Clone)";
        std::vector<double> times;
        for (float t = 0; t < seconds; t += dt) {
            world.step(1, dt);
            for (engine::SceneObject* r : world.roots()) {
                if (r->name() != name || seen(r->handle())) continue;
                seen_.push_back(r->handle());
                times.push_back(world.time().time());
            }
        }
        return times;
    }
    engine::SceneObject& player_at(engine::Vec3 p) { return at("ShooterTankPowerFire", p); }
    // A template whose copies fly: a free body, kept active (copies take their template's
    // active flag, as copies of the stored templates do) and out of the way.
    engine::Ref<engine::SceneObject> round_template(const std::string& name) {
        engine::SceneObject& t = at(name, {0, -5000, 0});
        free_body(t);
        return t.ref();
    }

private:
    bool seen(engine::Handle h) const {
        for (const engine::Handle& s : seen_)
            if (s == h) return true;
        return false;
    }
    std::vector<engine::Handle> seen_;
};

}  // namespace aircraft::test
