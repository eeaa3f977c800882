// Engine core figures: hook dispatch, lookups, template copies and steady-frame allocations.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/registry.h"
#include "engine/testing/world.h"

namespace {

// The hook does next to nothing, so that a frame's time is mostly the engine's dispatch; the link
// gives template copies a reference to carry.
struct Spinner : engine::Component {
    float angle = 0;
    engine::Ref<engine::SceneObject> link;
    void on_frame() { angle += 1.0f; }
    static void describe(engine::Describe<Spinner>& d) { d.field("angle", &Spinner::angle).field("link", &Spinner::link); }
};

void register_types() { engine::registry().add<Spinner>("Spinner"); }

void BM_FrameHookDispatch(benchmark::State& state) {
    register_types();
    engine::testing::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.add<Spinner>(world.create("s" + std::to_string(i)));
    world.step(2);
    // The objects are created and stepped twice before this, so neither their creation nor their
    // first steps are timed.
    for (auto _ : state) world.frame(1.0f / 60.0f);
    // Seconds per component and frame, shown in ns by the inverted rate.
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHookDispatch)->Arg(10000);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    register_types();
    engine::testing::World world;
    for (int i = 0; i < 10000; ++i) world.add<Spinner>(world.create("s" + std::to_string(i)));
    world.step(10);
    long total = 0;
    for (auto _ : state) {
        long before = g_allocations.load();
        world.frame(1.0f / 60.0f);
        // The counter covers the whole process, so only the difference across the frame counts;
        // the ten steps above keep start-up allocations out of it.
        total += g_allocations.load() - before;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations);

void BM_FindByName(benchmark::State& state) {
    register_types();
    engine::testing::World world;
    for (int i = 0; i < 10000; ++i) world.create("object " + std::to_string(i));
    // Built once before the loop, so that the lookup is timed without making a string.
    const std::string wanted = "object 7777";
    for (auto _ : state) benchmark::DoNotOptimize(world.find(wanted));
}
BENCHMARK(BM_FindByName);

void BM_CopyTemplate(benchmark::State& state) {
    register_types();
    engine::testing::World world;
    engine::SceneObject& root = world.create("tpl");
    std::vector<engine::SceneObject*> nodes{&root};
    // The parent index (i - 1) / 2 makes a binary tree: parts 1 and 2 hang under the root, 3 and 4
    // under part 1, and 19 under part 9.
    for (int i = 1; i < 20; ++i) nodes.push_back(&world.create("part" + std::to_string(i), nodes[(i - 1) / 2]));
    for (auto* n : nodes) {
        // Each of the 20 nodes gets two Spinners, 40 in all; the first refers to the template's
        // root, the second keeps an empty link.
        world.add<Spinner>(*n).link = nodes[0]->ref();
        world.add<Spinner>(*n);
    }
    root.set_active(false);
    std::vector<engine::Ref<engine::SceneObject>> copies;
    copies.reserve(1024);
    for (auto _ : state) {
        copies.push_back(world.instantiate(root.ref(), engine::Vec3(0), engine::Quat(1, 0, 0, 0)));
        // Keeps fewer than 1,000 copies alive between iterations, with the clearing untimed. The
        // 1,024 reserved places mean that push_back never has to grow the vector inside the timed
        // part.
        if (copies.size() == 1000) {
            state.PauseTiming();
            for (auto& c : copies) world.remove(*c);
            copies.clear();
            world.step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CopyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
