#pragma once
// A headless world with every game component registered, and builders for the bodies
// the route and homing tests move.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/registry.h"
#include "engine/testing/world.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace vehicles::test {

struct Registered {
    Registered() {
        engine::register_engine_components();
        game::register_all();
    }
};

class MoverTest : public ::testing::Test {
protected:
    static constexpr float kStep = engine::Time::physics_step;

    explicit MoverTest(bool dev_keys = false) : world(game_assets(dev_keys)) { engine::install_headless(world); }

    // One frame holding exactly one physics step.
    void physics_steps(int n = 1) { world.step(n, kStep); }

    engine::SceneObject& at(const std::string& name, engine::Vec3 p) {
        engine::SceneObject& o = world.create(name);
        o.transform().set_position(p);
        return o;
    }
    // A free body that nothing but code moves: no gravity, no drag.
    engine::Rigidbody& free_body(engine::SceneObject& o) {
        auto& rb = world.add<engine::Rigidbody>(o);
        rb.use_gravity = false;
        rb.drag = 0;
        rb.angular_drag = 0;
        return rb;
    }
    // An inactive template object.
    engine::Ref<engine::SceneObject> template_object(const std::string& name) {
        engine::SceneObject& t = world.create(name);
        t.set_active(false);
        return t.ref();
    }
    int copies_of(const std::string& name) const {
        int n = 0;
        for (engine::SceneObject* r : world.roots()) n += r->name() == name + "(Clone)";
        return n;
    }

    Registered registered_;
    engine::testing::World world;
};

}  // namespace vehicles::test
