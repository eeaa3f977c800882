// A stage in steady play allocates nothing: the copies it makes come from its pools, every
// list it fills has its room from the load. Counted over the whole test program (the
// counter replaces the global allocation functions; it only counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../bench/allocation_counter.h"
#include "engine/engine.h"
#include "engine/world.h"

#include "game_assets.h"

namespace game {
void register_all();
}

namespace {

// Stage 1 with nobody at the gun: its convoys drive their routes, helicopters and jets fly
// theirs. After the stage has settled, ten seconds of frames allocate nothing.
TEST(SteadyFrames, AStageNobodyPlaysAllocatesNothingOnceSettled) {
    engine::register_engine_components();
    game::register_all();
    engine::WorldOptions options = game_assets();
    options.seed = 7;
    engine::World world(std::move(options));
    engine::install_headless(world);
    world.load_scene_now("stage1");
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 600; ++i) world.frame(kFrame);

    std::vector<int> allocating;
    allocating.reserve(600);
    for (int i = 0; i < 600; ++i) {
        const long before = g_allocations.load();
        world.frame(kFrame);
        if (g_allocations.load() != before) allocating.push_back(600 + i);
    }
    std::string frames;
    for (int f : allocating) frames += " " + std::to_string(f);
    EXPECT_TRUE(allocating.empty()) << "frames that allocated:" << frames;
}

}  // namespace
