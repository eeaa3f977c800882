/*
 * Exercises routines started on a component: how far each runs, what wakes it and what ends it.
 * Their bodies append words to a log in their own component, and the tests step the world by
 * frames or seconds and compare that log, so a missing entry tells as much as a present one. The
 * nested cases at the end have an inner routine stop everything while the outer one is still
 * executing further up the call stack.
 */
#include <gtest/gtest.h>

#include "test_components.h"

namespace engine::test {
namespace {

struct Timer : Component {
    std::vector<std::string> log;
    Routine scaled() {
        log.push_back("begin");
        co_await wait_seconds(1);
        log.push_back("scaled");
    }
    Routine real() {
        co_await wait_real_seconds(1);
        log.push_back("real");
    }
    Routine frames() {
        co_await next_frame();
        log.push_back("frame1");
        co_await next_frame();
        log.push_back("frame2");
    }
    Routine child() {
        co_await wait_seconds(0.5f);
        log.push_back("child");
    }
    Routine parent() {
        co_await child();
        log.push_back("parent");
    }
    Routine forever() {
        for (;;) {
            co_await next_frame();
            log.push_back("tick");
        }
    }
};

// An outer routine that starts an inner one, which stops them both on its first run.
struct Nester : Component {
    bool deactivate = false;  // else stop_all_routines()
    // False: outer() reaches inner() within the test's own start_routine() call. True: it gets
    // there only when a world step resumes it.
    bool outer_waits_first = false;
    std::vector<std::string> log;
    Routine inner() {
        log.push_back("inner");
        if (deactivate) object().set_active(false);
        else stop_all_routines();
        co_await next_frame();
        log.push_back("inner.resumed");
    }
    Routine outer() {
        if (outer_waits_first) co_await next_frame();
        log.push_back("outer");
        // inner() runs inside this call up to its wait, so when the call returns this routine has
        // already been stopped while its own body is still executing.
        start_routine(inner());
        log.push_back("outer.after");  // runs on to its next wait
        co_await next_frame();
        log.push_back("outer.resumed");
    }
};

class Routines : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and t is added in its initialiser, before a
    // SetUp() could run. Registering from a member's constructor, placed first, has the types
    // known by then.
    struct Registered {
        Registered() {
            registry().add<Timer>("Timer");
            registry().add<Nester>("Nester");
        }
    } registered;
    testing::World world;
    SceneObject& o = world.create("timer");
    Timer& t = world.add<Timer>(o);
};

TEST_F(Routines, RunAtOnceUpToTheirFirstWait) {
    t.start_routine(t.scaled());
    EXPECT_EQ(t.log, std::vector<std::string>{"begin"});
    // 0.9 s falls short of the one-second wait and 0.9 + 0.2 = 1.1 s passes it, both clear of the
    // exact boundary.
    world.step_seconds(0.9f);
    EXPECT_EQ(t.log.size(), 1u);
    world.step_seconds(0.2f);
    EXPECT_EQ(t.log.back(), "scaled");
}

TEST_F(Routines, ScaledWaitsHoldAtTimeScaleZeroWhileRealWaitsRun) {
    t.start_routine(t.scaled());
    t.start_routine(t.real());
    world.time().set_scale(0);
    // At scale 0 these 1.5 s outlast the real wait of one second but add nothing to the scaled
    // one, which ends later, in the 1.1 s stepped at scale 1.
    world.step_seconds(1.5f);
    EXPECT_EQ(t.log, (std::vector<std::string>{"begin", "real"}));
    world.time().set_scale(1);
    world.step_seconds(1.1f);
    EXPECT_EQ(t.log.back(), "scaled");
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    t.start_routine(t.frames());
    world.step();
    EXPECT_EQ(t.log, std::vector<std::string>{"frame1"});
    world.step();
    EXPECT_EQ(t.log.back(), "frame2");
}

TEST_F(Routines, AwaitingAChildResumesTheParentWhenTheChildEnds) {
    t.start_routine(t.parent());
    world.step_seconds(0.6f);
    // The child's 0.5 s are over within the 0.6 s above; this extra frame leaves room for the
    // parent to be resumed after it.
    world.step();
    EXPECT_EQ(t.log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Routines, StopAndDeactivationAndRemovalEndThem) {
    RoutineHandle h = t.start_routine(t.forever());
    world.step(2);
    EXPECT_EQ(t.log.size(), 2u);
    t.stop_routine(h);
    world.step(2);
    EXPECT_EQ(t.log.size(), 2u);

    t.start_routine(t.forever());
    // Ended before its first tick: switching the object on again does not bring the routine back,
    // so the count stays at 2.
    o.set_active(false);
    o.set_active(true);
    world.step(2);
    EXPECT_EQ(t.log.size(), 2u);  // deactivation ended it

    t.start_routine(t.forever());
    world.step();
    EXPECT_EQ(t.log.size(), 3u);
    world.remove(o);
    world.step(3);  // removed with its object: no use after free (asan checks this)
}

struct NestCase {
    const char* name;
    bool deactivate;
    bool outer_waits_first;
};
void PrintTo(const NestCase& c, std::ostream* os) { *os << c.name; }

class NestedRoutines : public Routines, public ::testing::WithParamInterface<NestCase> {};

TEST_P(NestedRoutines, AnInnerRoutineStoppingThemAllEndsTheOuterOneAtItsNextWait) {
    auto& n = world.add<Nester>(world.create("nester"));
    n.deactivate = GetParam().deactivate;
    n.outer_waits_first = GetParam().outer_waits_first;
    n.start_routine(n.outer());
    world.step(2);
    // Reactivating must not revive what deactivation ended. In the stop-all cases the object is
    // still active here.
    n.object().set_active(true);
    world.step(3);
    EXPECT_EQ(n.log, (std::vector<std::string>{"outer", "inner", "outer.after"}));  // asan: no use after free
}

INSTANTIATE_TEST_SUITE_P(Table, NestedRoutines,
                         ::testing::Values(NestCase{"StopAllAtOnce", false, false},
                                           NestCase{"DeactivateAtOnce", true, false},
                                           NestCase{"StopAllWhenResumed", false, true},
                                           NestCase{"DeactivateWhenResumed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
