// Stage 1 played headless by the autoplay, as `separ --headless --autoplay` plays it: CPU
// time per frame and per physics step, for the stage as laid out and with every target
// copied ten times, and the allocations of the frames (the median frame is the steady one:
// shots and blasts allocate when they happen, nothing else should).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/autoplay.h"
#include "damage/EnemyHealth.h"
#include "engine/engine.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/registry.h"
#include "engine/time.h"
#include "engine/world.h"
#include "mission/stage.h"

namespace game {
void register_all();
}

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;  // the headless runner's frame
constexpr int kWarmFrames = 120;            // routes copied, first shots made
constexpr int kFramesPerRun = 3000;         // at most 50 s of play, then the stage starts again
constexpr int kMeasuredFrames = 6000;

// The autoplay reports as it plays; the benchmark's table is what matters here.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_ = -1;
};

// Every target (tagged "Enemy", with hit points) copied `copies` - 1 more times beside
// itself, movers and all: each copy finds its route again when it starts.
int multiply_targets(engine::World& world, int copies) {
    std::vector<damage::EnemyHealth*> healths;
    world.find_components(healths);
    std::vector<engine::Ref<engine::SceneObject>> originals;
    for (damage::EnemyHealth* h : healths)
        if (h->object().compare_tag("Enemy")) originals.push_back(h->object().ref());
    for (const auto& ref : originals) {
        engine::SceneObject& o = *ref;
        for (int k = 1; k < copies; ++k) {
            const float side = (k % 2 ? 1.0f : -1.0f) * static_cast<float>((k + 1) / 2) * 7.0f;
            const engine::Vec3 at = o.transform().position() + o.transform().right() * side;
            world.instantiate(ref, at, o.transform().rotation());
        }
    }
    return static_cast<int>(originals.size()) * copies;
}

struct Stage {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::Autoplay> player;
    int targets = 0;
    int frames = 0;

    Stage(const char* scene, int copies) {
        engine::register_engine_components();
        game::register_all();
        engine::WorldOptions o;
        o.assets = SEPAR_ASSET_DIR;
        o.seed = 7;
        world = std::make_unique<engine::World>(std::move(o));
        engine::install_headless(*world);
        world->load_scene_now(scene);
        targets = multiply_targets(*world, copies);
        player = std::make_unique<app::Autoplay>(*world, app::PlayInput::Mouse);
        for (int i = 0; i < kWarmFrames; ++i) frame();
        engine::physics(*world).measure_steps(true);
    }
    const engine::Physics3DSystem::StepTimes& physics_times() const {
        return engine::physics(*world).step_times();
    }
    void frame() {
        player->before_frame();
        world->frame(kFrameTime);
        player->after_frame();
        ++frames;
    }
    // Won or lost: what follows is the results screen and the next scene, not the fight.
    bool over() const {
        return mission::stage_outcome(*world) != mission::Outcome::None || frames >= kFramesPerRun;
    }
};

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The value below which `share` of the samples lie (reorders them).
template <class T>
T quantile(std::vector<T>& v, double share) {
    const auto k = static_cast<std::ptrdiff_t>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<size_t>(k)];
}

void run_stage(benchmark::State& state, const char* scene, int copies) {
    QuietStdout quiet;
    auto stage = std::make_unique<Stage>(scene, copies);
    const int targets = stage->targets;
    std::vector<double> frame_ms;
    std::vector<long> allocations;
    frame_ms.reserve(kMeasuredFrames);
    allocations.reserve(kMeasuredFrames);
    double physics_ms = 0;  // of the stages run before the current one
    uint64_t physics_steps = 0;
    for (auto _ : state) {
        const long allocated = g_allocations.load(std::memory_order_relaxed);
        const double started = thread_cpu_ms();
        stage->frame();
        frame_ms.push_back(thread_cpu_ms() - started);
        allocations.push_back(g_allocations.load(std::memory_order_relaxed) - allocated);
        if (stage->over()) {
            physics_ms += stage->physics_times().cpu_ms;
            physics_steps += stage->physics_times().steps;
            state.PauseTiming();
            stage.reset();
            stage = std::make_unique<Stage>(scene, copies);
            state.ResumeTiming();
        }
    }
    double total_ms = 0;
    for (double ms : frame_ms) total_ms += ms;
    long total_allocations = 0;
    for (long a : allocations) total_allocations += a;
    const auto frames = static_cast<double>(frame_ms.size());
    physics_ms += stage->physics_times().cpu_ms;
    physics_steps += stage->physics_times().steps;
    state.counters["targets"] = targets;
    state.counters["frame_ms"] = total_ms / frames;
    state.counters["frame_ms_p99"] = quantile(frame_ms, 0.99);
    // Measured in the physics system itself: syncing, Bullet's step, writing back, notifications.
    state.counters["step_ms"] = physics_steps > 0 ? physics_ms / static_cast<double>(physics_steps) : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(total_allocations) / frames;
    state.counters["allocs_median_frame"] = static_cast<double>(quantile(allocations, 0.5));
}
void BM_StageOne(benchmark::State& state) { run_stage(state, "stage1", static_cast<int>(state.range(0))); }
BENCHMARK(BM_StageOne)->Arg(1)->Arg(10)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// The desert's armoured force: 140 targets as the stage has them.
void BM_StageSixteen(benchmark::State& state) { run_stage(state, "stage16", 1); }
BENCHMARK(BM_StageSixteen)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
