// Sleeping and waking: colliders that appear over sleeping bodies, and bodies resting on
// kinematic supports.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

// `local` shifts the collider relative to its body, which lets one body carry a collider at some
// distance from itself.
ColliderDesc box(Vec3 size, Vec3 local = Vec3(0.0f), bool trigger = false) {
    ColliderDesc d;
    d.shape = BoxShape{size};
    d.local_position = local;
    d.trigger = trigger;
    return d;
}

// The body comes without a collider; callers add their own, since the cases differ in what they
// attach.
BodyId body_at(PhysicsWorld3D& world, Vec3 position, bool kinematic = false) {
    BodyDesc d;
    d.position = position;
    d.settings.kinematic = kinematic;
    return world.create_body(d);
}

// Steps until the body sleeps; false when it never does within `seconds`.
bool sleep(PhysicsWorld3D& world, BodyId body, float seconds = 6.0f) {
    // Six seconds at 0.02 a step allow about 300 steps. The loop stops at the first step that ends
    // with the body asleep, so callers continue from that moment.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        world.step(kDt);
        if (world.is_sleeping(body)) return true;
    }
    return false;
}

// The pair may be reported in either order, so both are tried. Any phase counts, and triggers and
// contacts are both searched, which lets solid and trigger cases share one check.
bool touched(const PhysicsWorld3D& world, ColliderId x, ColliderId y) {
    auto same = [&](const auto& e) {
        return (e.a.collider == x && e.b.collider == y) || (e.a.collider == y && e.b.collider == x);
    };
    for (const TriggerEvent& e : world.trigger_events())
        if (same(e)) return true;
    for (const ContactEvent& e : world.contact_events())
        if (same(e)) return true;
    return false;
}

TEST(PhysicsSleep, ColliderAppearingOverASleepingBodyMeetsIt) {
    enum class Where { Static, OnKinematicBody, OnDynamicBody };
    struct Case {
        const char* name;
        Where where;
        bool trigger;
    };
    const Case cases[] = {
        {"static trigger", Where::Static, true},
        {"static solid", Where::Static, false},
        {"trigger on a kinematic body", Where::OnKinematicBody, true},
        {"solid on a kinematic body", Where::OnKinematicBody, false},
        {"trigger on a resting body", Where::OnDynamicBody, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld3D world;
        world.create_static_collider(box({20, 1, 20}), {0, -0.5f, 0}, Quat(1, 0, 0, 0));
        // Size 1 centred at y 0.5 rests exactly on the floor's top at y 0, so the crate has
        // nowhere to fall before it sleeps.
        const BodyId crate = body_at(world, {0, 0.5f, 0});
        const ColliderId crate_box = world.add_collider(crate, box(Vec3(1.0f)));
        ASSERT_TRUE(sleep(world, crate));
        // Beside the crate, reaching over its near half.
        const Vec3 at{0.9f, 0.5f, 0};
        // At x 0.9 the zone spans x 0.4..1.4 and the crate ends at 0.5, so the two overlap by 0.1.
        const ColliderDesc zone = box(Vec3(1.0f), Vec3(0.0f), c.trigger);
        ColliderId appeared;
        if (c.where == Where::Static) {
            appeared = world.create_static_collider(zone, at, Quat(1, 0, 0, 0));
        } else if (c.where == Where::OnKinematicBody) {
            appeared = world.add_collider(body_at(world, at, true), zone);
        } else {
            // Three units away, this body's own box spans x 2.5..3.5 and stays clear of the crate.
            // Contact can come only from the trigger added next.
            const BodyId other = body_at(world, {3, 0.5f, 0});
            world.add_collider(other, box(Vec3(1.0f)));
            ASSERT_TRUE(sleep(world, other));
            // The offset is taken relative to the body: 0.9 - 3 = -2.1 in x, which lands the
            // trigger at the same world spot as in the other cases.
            appeared = world.add_collider(other, box(Vec3(1.0f), at - Vec3(3, 0.5f, 0), true));
        }
        // A single step has to be enough for the newcomer to be reported, though the crate was put
        // to sleep before it appeared.
        world.step(kDt);
        EXPECT_TRUE(touched(world, appeared, crate_box));
        if (!c.trigger) {
            EXPECT_FALSE(world.is_sleeping(crate));  // pushed out of the new solid
        }
    }
}

TEST(PhysicsSleep, BodyOnAStillKinematicSupportSleepsAndAMovingOneCarriesIt) {
    PhysicsWorld3D world;
    const BodyId platform = body_at(world, {0, 0, 0}, true);
    world.add_collider(platform, box({6, 0.5f, 6}));
    // The platform's top is at 0.25 and the crate's underside starts at 0.3, so it drops 0.05
    // before it settles.
    const BodyId crate = body_at(world, {0, 0.8f, 0});
    const ColliderId crate_box = world.add_collider(crate, box(Vec3(1.0f)));
    ASSERT_TRUE(sleep(world, crate)) << "never slept on a platform that does not move";
    EXPECT_NEAR(world.position(crate).y, 0.25f + 0.5f, 0.05f);
    // Stays reported against the support while asleep.
    world.step(kDt);
    bool stays = false;
    // Either side of the event may be the crate. The phase must be Stay: an exit reported when the
    // crate fell asleep would not count.
    for (const ContactEvent& e : world.contact_events())
        stays |= (e.a.collider == crate_box || e.b.collider == crate_box) && e.phase == ContactPhase::Stay;
    EXPECT_TRUE(stays);

    // The platform rises by 1 over a second: the crate wakes and rides up.
    for (int i = 1; i <= 50; ++i) {
        // Each step raises the platform by 0.02 in 0.02 s, a speed of 1, until it stands at y 1.
        world.move_position(platform, {0, 0.02f * i, 0});
        world.step(kDt);
        // Checked early in the ride, so a crate that woke only after the platform had pushed well
        // into it would fail.
        if (i == 2) {
            EXPECT_FALSE(world.is_sleeping(crate));
        }
    }
    EXPECT_NEAR(world.position(crate).y, 1.0f + 0.25f + 0.5f, 0.05f);
    ASSERT_TRUE(sleep(world, crate)) << "never slept again once the platform stopped";
    // Sideways too: friction drags it along (slipping a little as it starts).
    for (int i = 1; i <= 50; ++i) {
        // The height stays at the 1.0 reached before; leaving it at 0 would pull the platform out
        // from under the crate.
        world.move_position(platform, {0.02f * i, 1.0f, 0});
        world.step(kDt);
    }
    // The platform travels 1.0 in all, so 0.6 leaves room for slip but not for a crate that was
    // left behind.
    EXPECT_GT(world.position(crate).x, 0.6f);
}

}  // namespace
}  // namespace engine
