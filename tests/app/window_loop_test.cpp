// The window's frame cap: it sleeps to the rate when presents do not wait, and only watches
// when they do.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/view.h"
#include "app/window_loop.h"
#include "engine/render/scene/quality.h"
#include "engine/testing/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames of no work whose presents take `present` each.
double seconds_for(app::FramePacer& pacer, int frames, Clock::duration present) {
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto before = Clock::now();
        if (present != Clock::duration::zero()) std::this_thread::sleep_for(present);
        pacer.after_present(Clock::now() - before);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(FramePacer, SleepsToTheRateWhenPresentsReturnAtOnceOrVsyncIsMissing) {
    struct Case {
        const char* name;
        bool swap_interval_set;
    };
    for (const Case c : {Case{"vsync claimed, presents at once (a virtual display)", true},
                         Case{"no swap interval", false}}) {
        SCOPED_TRACE(c.name);
        app::FramePacer pacer(100, c.swap_interval_set);
        const int frames = app::FramePacer::kWatchedFrames + 40;
        const double took = seconds_for(pacer, frames, {});
        EXPECT_TRUE(pacer.pacing());
        EXPECT_GE(took, 0.38);  // at least the 40 frames after the watch, at 10 ms each
    }
}

TEST(FramePacer, LeavesThePaceToPresentsThatWaitAndNeverWaitsWithoutACap) {
    app::FramePacer waiting(100, true);
    seconds_for(waiting, app::FramePacer::kWatchedFrames + 2, std::chrono::milliseconds(5));  // half a period
    EXPECT_FALSE(waiting.pacing());

    app::FramePacer uncapped(0, false);
    EXPECT_LT(seconds_for(uncapped, 200, {}), 0.1);
    EXPECT_FALSE(uncapped.pacing());
}

TEST(WindowQuality, AFirstRunOnASoftwareRendererStoresItsLevelAndTheStoredChoiceIsApplied) {
    struct Case {
        const char* renderer;
        const char* stored_before;  // null: a first run
        const char* stored_after;
        int level;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, "bala", 3},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Very_bala", "Very_bala", 5},  // the player's choice stays
        {"Mesa Intel(R) UHD Graphics 620", nullptr, nullptr, 5},           // nothing chosen: as the engine starts
        {"Mesa Intel(R) UHD Graphics 620", "Paeen", "Paeen", 1},
        {"Mesa Intel(R) UHD Graphics 620", "Ultra", "Ultra", 5},  // not a stored choice: left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " / " + (c.stored_before ? c.stored_before : "(none)"));
        engine::testing::World world;
        if (c.stored_before) world.store().set_string("Quality", c.stored_before);
        app::choose_first_run_quality(world, c.renderer);
        app::apply_stored_quality(world);
        EXPECT_EQ(world.store().has_key("Quality"), c.stored_after != nullptr);
        if (c.stored_after) {
            EXPECT_EQ(world.store().get_string("Quality"), c.stored_after);
        }
        EXPECT_EQ(engine::quality_settings(world).level(), c.level);
    }
}

}  // namespace
