// Contact and trigger notifications, layers, and removal while touching.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Checks which events PhysicsWorld3D reports for a pair of colliders, step by step, as bodies
// touch, rest, sleep, change layer rules or are removed. Scene supplies a floor with its top at y
// = 0 and makes unit crates; phases filters the last step's events down to one pair, and record
// repeats that over many steps to give a history that expect_enter_stay_exit can judge. Since
// events cover a single step, they must be read before the next one.
constexpr float kDt = 0.02f;
constexpr int kFloorLayer = 9;
constexpr int kCrateLayer = 8;

ColliderDesc box(Vec3 size, int layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape = BoxShape{size};
    d.layer = layer;
    d.trigger = trigger;
    return d;
}

struct Scene {
    PhysicsWorld3D world;
    ColliderId floor = world.create_static_collider(box({20, 1, 20}, kFloorLayer), {0, -0.5f, 0}, Quat(1, 0, 0, 0));

    // A unit crate and its collider.
    std::pair<BodyId, ColliderId> crate(Vec3 at, int layer = kCrateLayer, bool gravity = true) {
        BodyDesc d;
        d.position = at;
        d.settings.use_gravity = gravity;
        const BodyId body = world.create_body(d);
        return {body, world.add_collider(body, box(Vec3(1.0f), layer))};
    }
};

template <class Event>
bool same_pair(const Event& e, ColliderId x, ColliderId y) {
    // Which collider comes first depends on their indices, so both orders count as the same pair.
    return (e.a.collider == x && e.b.collider == y) || (e.a.collider == y && e.b.collider == x);
}

// Phases reported for one pair in the last step.
std::vector<ContactPhase> phases(const PhysicsWorld3D& world, ColliderId x, ColliderId y) {
    // Contacts and triggers share one list, so a pair reported twice, or as both kinds, shows up
    // as more than one phase.
    std::vector<ContactPhase> out;
    for (const ContactEvent& e : world.contact_events())
        if (same_pair(e, x, y)) out.push_back(e.phase);
    for (const TriggerEvent& e : world.trigger_events())
        if (same_pair(e, x, y)) out.push_back(e.phase);
    return out;
}

// Steps `steps` times, running `between` before each step, and returns the phases
// of the pair, one list per step.
template <class Before>
std::vector<std::vector<ContactPhase>> record(PhysicsWorld3D& world, ColliderId x, ColliderId y, int steps,
                                              Before between) {
    std::vector<std::vector<ContactPhase>> out;
    for (int i = 0; i < steps; ++i) {
        // Runs before the step, so a change made at step i already shows in list i.
        between(i);
        world.step(kDt);
        out.push_back(phases(world, x, y));
    }
    return out;
}

// Enter, then stays on every step, then one exit, then nothing; one event a step.
void expect_enter_stay_exit(const std::vector<std::vector<ContactPhase>>& steps) {
    // Holds one letter per step: E, S or X, with a dot for no event, such as "..ESSSX..". The
    // lookup relies on Enter, Stay and Exit having the values 0, 1 and 2.
    std::string seen;
    for (const auto& step : steps) {
        ASSERT_LE(step.size(), 1u);
        seen += step.empty() ? '.' : "ESX"[static_cast<int>(step[0])];
    }
    SCOPED_TRACE(seen);
    const size_t enter = seen.find('E');
    ASSERT_NE(enter, std::string::npos);
    const size_t exit = seen.find('X');
    ASSERT_NE(exit, std::string::npos);
    EXPECT_EQ(seen.find_first_not_of('.'), enter);
    // At least one stay must lie in between. The next check takes the first letter after the enter
    // that is not S and requires it to be the exit, so a gap or a second enter fails.
    EXPECT_GT(exit, enter + 1);
    EXPECT_EQ(seen.find_first_not_of('S', enter + 1), exit);
    EXPECT_EQ(seen.find_first_not_of('.', exit + 1), std::string::npos);
}

TEST(PhysicsEvents, EnterStayExitArriveInOrderOnce) {
    {
        SCOPED_TRACE("body passing through a trigger");
        PhysicsWorld3D world;
        const ColliderId trigger = world.create_static_collider(box(Vec3(2.0f), 0, true), {0, 0, 0}, Quat(1, 0, 0, 0));
        BodyDesc d;
        d.position = {-3, 0, 0};
        d.settings.use_gravity = false;
        const BodyId body = world.create_body(d);
        ColliderDesc ball;
        ball.shape = SphereShape{0.25f};
        const ColliderId ball_id = world.add_collider(body, ball);
        // The ball moves 0.1 a step and overlaps the trigger while x is between -1.25 and 1.25. It
        // enters at about step 18 and leaves at about step 43, with quiet steps left to catch a
        // repeated event.
        world.set_velocity(body, {5, 0, 0});
        expect_enter_stay_exit(record(world, trigger, ball_id, 100, [](int) {}));
        EXPECT_TRUE(world.contact_events().empty());
    }
    {
        SCOPED_TRACE("crate landing, then lifted away");
        Scene s;
        const auto [crate, collider] = s.crate({0, 1, 0});
        expect_enter_stay_exit(record(s.world, s.floor, collider, 80, [&](int i) {
            // Only 20 steps, or 0.4 s, run from the lift on, too short a time to fall back from y
            // = 10 and touch again.
            if (i == 60) s.world.set_position(crate, {0, 10, 0});
        }));
    }
}

TEST(PhysicsEvents, ContactCarriesPointsNormalAndImpactVelocity) {
    Scene s;
    const auto [crate, collider] = s.crate({0, 2, 0});
    for (int i = 0; i < 100; ++i) {
        s.world.step(kDt);
        const auto& events = s.world.contact_events();
        if (events.empty()) continue;
        const ContactEvent& e = events[0];
        ASSERT_EQ(e.phase, ContactPhase::Enter);
        ASSERT_FALSE(e.points.empty());
        const float sign = e.a.collider == s.floor ? -1.0f : 1.0f;  // normal points from b to a
        EXPECT_NEAR(e.normal.y, sign, 1e-3f);
        EXPECT_NEAR(e.points[0].point.y, 0.0f, 0.05f);
        // At 9.81 that fall reaches about 5.4 m/s, so the event must carry the speed from before
        // the contact stopped the crate.
        EXPECT_GT(std::abs(e.relative_velocity.y), 5.0f);  // fell 1.5 m
        EXPECT_EQ(e.a.body == crate || e.b.body == crate, true);
        return;
    }
    FAIL() << "no contact";
}

TEST(PhysicsEvents, TriggerReportsRestingBodyEveryStepWhileItSleeps) {
    Scene s;
    const ColliderId trigger = s.world.create_static_collider(box(Vec3(4.0f), 0, true), {0, 1, 0}, Quat(1, 0, 0, 0));
    // The trigger spans y from -1 to 3, so the crate is inside it from the first step and there is
    // no step without an event.
    const auto [crate, collider] = s.crate({0, 0.6f, 0});
    s.world.step(kDt);
    ASSERT_EQ(phases(s.world, trigger, collider), std::vector{ContactPhase::Enter});
    for (int i = 0; i < 250; ++i) {
        s.world.step(kDt);
        ASSERT_EQ(phases(s.world, trigger, collider), std::vector{ContactPhase::Stay}) << "step " << i;
    }
    EXPECT_TRUE(s.world.is_sleeping(crate));
}

TEST(PhysicsEvents, RemovingMidContactEndsThePairOnce) {
    for (const bool remove_trigger : {false, true}) {
        SCOPED_TRACE(remove_trigger ? "trigger removed" : "body removed");
        Scene s;
        const ColliderId trigger = s.world.create_static_collider(box(Vec3(4.0f), 0, true), {0, 1, 0}, Quat(1, 0, 0, 0));
        const auto [crate, collider] = s.crate({0, 0.5f, 0});
        for (int i = 0; i < 10; ++i) s.world.step(kDt);
        ASSERT_EQ(phases(s.world, s.floor, collider), std::vector{ContactPhase::Stay});
        if (remove_trigger)
            s.world.remove_collider(trigger);
        else
            s.world.remove_body(crate);
        // The exit is expected in the events of the first step after the removal, still naming the
        // pair by the removed collider's id.
        s.world.step(kDt);
        const ColliderId gone = remove_trigger ? trigger : collider;
        const ColliderId other = remove_trigger ? collider : trigger;
        EXPECT_EQ(phases(s.world, gone, other), std::vector{ContactPhase::Exit});
        for (const TriggerEvent& e : s.world.trigger_events()) EXPECT_TRUE(e.removed);
        // Removing the body also ends its contact with the floor; removing the trigger leaves the
        // crate resting there.
        if (!remove_trigger) {
            EXPECT_EQ(phases(s.world, s.floor, collider), std::vector{ContactPhase::Exit});
            EXPECT_TRUE(s.world.contact_events()[0].removed);
        }
        for (int i = 0; i < 10; ++i) {
            s.world.step(kDt);
            for (const ContactEvent& e : s.world.contact_events()) EXPECT_TRUE(e.a.collider != gone && e.b.collider != gone);
            for (const TriggerEvent& e : s.world.trigger_events()) EXPECT_TRUE(e.a.collider != gone && e.b.collider != gone);
        }
    }
}

TEST(PhysicsEvents, IgnoredLayersDoNotCollide) {
    Scene s;
    s.world.ignore_layer_collision(kCrateLayer, kFloorLayer);
    // Asks with the layers in the opposite order to the call above, as the rule must hold both
    // ways.
    EXPECT_FALSE(s.world.layers_collide(kFloorLayer, kCrateLayer));
    const auto [ghost, ghost_collider] = s.crate({0, 1, 0});
    // Same drop height on a layer with no rule against the floor, which shows that the floor still
    // holds other crates.
    const auto [crate, crate_collider] = s.crate({3, 1, 0}, 7);
    for (int i = 0; i < 50; ++i) {
        s.world.step(kDt);
        EXPECT_TRUE(phases(s.world, s.floor, ghost_collider).empty());
    }
    EXPECT_LT(s.world.position(ghost).y, -2.0f);
    EXPECT_NEAR(s.world.position(crate).y, 0.5f, 0.05f);
}

TEST(PhysicsEvents, LayerMatrixChangesTakeEffectNextStep) {
    Scene s;
    const auto [crate, collider] = s.crate({0, 0.5f, 0});
    for (int i = 0; i < 150; ++i) s.world.step(kDt);  // long enough to fall asleep
    ASSERT_EQ(phases(s.world, s.floor, collider), std::vector{ContactPhase::Stay});

    s.world.ignore_layer_collision(kCrateLayer, kFloorLayer);
    // The crate is at rest and may be asleep, so the new rule must reach it without any movement:
    // the contact ends in this step, and the crate must then fall and not hang in place.
    s.world.step(kDt);
    EXPECT_EQ(phases(s.world, s.floor, collider), std::vector{ContactPhase::Exit});
    for (int i = 0; i < 50; ++i) s.world.step(kDt);
    EXPECT_LT(s.world.position(crate).y, -1.0f);

    // Sunk 5 cm into the floor while ignored; collides as soon as allowed again.
    const auto [sunk, sunk_collider] = s.crate({5, 0.45f, 0}, kCrateLayer, false);
    // Without gravity the crate stays 0.05 deep in the floor, so the later enter can come only
    // from the changed rule, not from movement.
    for (int i = 0; i < 5; ++i) {
        s.world.step(kDt);
        EXPECT_TRUE(phases(s.world, s.floor, sunk_collider).empty());
    }
    s.world.ignore_layer_collision(kFloorLayer, kCrateLayer, false);
    s.world.step(kDt);
    EXPECT_EQ(phases(s.world, s.floor, sunk_collider), std::vector{ContactPhase::Enter});
}

TEST(PhysicsEvents, CompoundChildrenAreFilteredByTheirOwnLayers) {
    Scene s;
    s.world.ignore_layer_collision(10, kFloorLayer);
    BodyDesc d;
    d.position = {0, 1, 0};
    const BodyId body = s.world.create_body(d);
    ColliderDesc left = box(Vec3(0.8f), kCrateLayer), right = box(Vec3(0.8f), 10);
    left.local_position = {-1, 0, 0};
    right.local_position = {1, 0, 0};
    const ColliderId left_id = s.world.add_collider(body, left);
    const ColliderId right_id = s.world.add_collider(body, right);
    bool left_touched = false;
    // Runs on after the left box lands: with nothing to hold up the right side the body can tip,
    // and the right box must pass the floor without an event.
    for (int i = 0; i < 150; ++i) {
        s.world.step(kDt);
        left_touched |= !phases(s.world, s.floor, left_id).empty();
        EXPECT_TRUE(phases(s.world, s.floor, right_id).empty());
    }
    EXPECT_TRUE(left_touched);
}

TEST(PhysicsEvents, EventsAreSortedByPairKey) {
    Scene s;
    // Crates 1 wide stand 2 apart, so they do not touch each other and the six floor contacts are
    // the only ones.
    for (int i = 0; i < 6; ++i) s.crate({static_cast<float>(i) * 2 - 5, 0.5f, 0});
    for (int i = 0; i < 5; ++i) s.world.step(kDt);
    const auto events = s.world.contact_events();
    ASSERT_EQ(events.size(), 6u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_LT(events[i].a.collider.index, events[i].b.collider.index);
        if (i > 0) {
            // The floor is a in each pair because Scene creates it first, so the order comes down
            // to b, which must rise strictly.
            EXPECT_LT(events[i - 1].b.collider.index, events[i].b.collider.index);
        }
    }
}

}  // namespace
}  // namespace engine
