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

class Routines : public ::testing::Test {
protected:
    struct Registered {
        Registered() { registry().add<Timer>("Timer"); }
    } registered;
    testing::World world;
    SceneObject& o = world.create("timer");
    Timer& t = world.add<Timer>(o);
};

TEST_F(Routines, RunAtOnceUpToTheirFirstWait) {
    t.start_routine(t.scaled());
    EXPECT_EQ(t.log, std::vector<std::string>{"begin"});
    world.step_seconds(0.9f);
    EXPECT_EQ(t.log.size(), 1u);
    world.step_seconds(0.2f);
    EXPECT_EQ(t.log.back(), "scaled");
}

TEST_F(Routines, ScaledWaitsHoldAtTimeScaleZeroWhileRealWaitsRun) {
    t.start_routine(t.scaled());
    t.start_routine(t.real());
    world.time().set_scale(0);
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

}  // namespace
}  // namespace engine::test
