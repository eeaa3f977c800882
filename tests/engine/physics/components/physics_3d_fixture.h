/*
 * Builds small physics scenes in a headless world and records what their objects are told. Scene3D
 * registers the component types, installs the physics and makes static boxes and sphere bodies,
 * each with a Probe3D. A probe counts physics steps and stamps every notification with that count,
 * so tests can compare order as well as content.
 */
#pragma once
// Shared scene helpers for the 3D physics component tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/registry.h"
#include "engine/testing/world.h"

namespace engine::test3d {

// Records the 3D notifications its object gets, each with the physics step it came in.
struct Probe3D : Component {
    struct Seen {
        std::string what;  // "contact.enter", "trigger.stay", ...
        const SceneObject* other;
        int step;
        // Filled for contacts only; trigger entries keep these defaults.
        Vec3 normal{0.0f};
        Vec3 relative_velocity{0.0f};
        const Rigidbody* rigidbody = nullptr;
    };
    std::vector<Seen> seen;
    int steps = 0;
    bool remove_other_on_enter = false;
    std::vector<std::string>* log = nullptr;  // outlives the object, when set

    void note(const Seen& s) {
        seen.push_back(s);
        if (log) log->push_back(s.what);
    }

    void on_physics_step() { ++steps; }
    void contact(const char* what, const Contact& k) {
        note({what, k.other, steps, k.normal, k.relative_velocity, k.rigidbody});
        // Runs for every contact in every test that uses a probe.
        EXPECT_EQ(&k.other_collider->object(), k.other);
    }
    void trigger(const char* what, Collider& other) { note({what, &other.object(), steps}); }
    void on_contact_enter(const Contact& k) {
        contact("contact.enter", k);
        // Comes after the recording, so the enter that causes the removal is still in the list.
        if (remove_other_on_enter) world().remove(*k.other);
    }
    void on_contact_stay(const Contact& k) { contact("contact.stay", k); }
    void on_contact_exit(const Contact& k) { contact("contact.exit", k); }
    void on_trigger_enter(Collider& o) { trigger("trigger.enter", o); }
    void on_trigger_stay(Collider& o) { trigger("trigger.stay", o); }
    void on_trigger_exit(Collider& o) { trigger("trigger.exit", o); }

    int count(const std::string& what) const {
        int n = 0;
        for (const Seen& s : seen) n += s.what == what;
        return n;
    }
};

struct Registered {
    Registered() {
        register_engine_components();
        registry().add<Probe3D>("Probe3D");
    }
};

// A headless world with 3D physics; one per test or per table case.
struct Scene3D {
    // Declared first, so the types are registered before the world is built. The physics comes
    // last because it is installed into that world.
    Registered registered_;
    testing::World world;
    Physics3DSystem& physics = install_physics_3d(world);

    // Has no Rigidbody, so the collider is static. The scale goes to the transform and multiplies
    // the size.
    SceneObject& box(const char* name, Vec3 position, Vec3 size, Vec3 scale = Vec3(1.0f)) {
        SceneObject& o = world.create(name);
        o.transform().set_position(position);
        o.transform().set_local_scale(scale);
        world.add<BoxCollider>(o).size = size;
        world.add<Probe3D>(o);
        return o;
    }
    // The top is at y = 0: -0.5 plus half of 1.
    SceneObject& floor() { return box("floor", {0, -0.5f, 0}, {20, 1, 20}); }

    SceneObject& body(const char* name, Vec3 position, float radius = 0.5f, bool gravity = true) {
        SceneObject& o = world.create(name);
        o.transform().set_position(position);
        world.add<Rigidbody>(o).use_gravity = gravity;
        world.add<SphereCollider>(o).radius = radius;
        world.add<Probe3D>(o);
        return o;
    }

    // The object must have the component; there is no null check.
    static Probe3D& probe(SceneObject& o) { return *o.get_component<Probe3D>(); }
    static Rigidbody& rb(SceneObject& o) { return *o.get_component<Rigidbody>(); }
};

}  // namespace engine::test3d
