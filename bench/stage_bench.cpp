// Stages played headless by the autoplay, as `separ --headless --autoplay` plays it: the CPU
// time of a frame of logic and physics (the world's frame; the autoplay's own choosing and
// aiming is the player's, not the game's, and is left out), its mean and 99th percentile,
// the cost per target, the physics step as the physics system measures it, and the
// allocations of the frames: their mean and the share of frames that allocate at all.
// Rows: stage 1 as laid out and with its targets copied 10 and 50 times, stage 16 as laid
// out and grown to 1,000 targets by the same copying, and stage 1 with nobody playing (no
// shots: no frame may allocate), and stage 14 (waves from spawners) as planned, with its
// targets and every spawner's counts ten times over, and with nobody playing (only the
// frames where a wave copies a template with no kept copy to reuse may allocate). A stage
// that is won or lost is loaded again in the same world, as the game plays a stage again;
// its restart and warm-up are outside the measured frames, and `runs` says how many runs
// they span (the first one in a new world).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "aircraft/EnemyMaker.h"
#include "aircraft/HeliMaker.h"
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
constexpr int kMeasuredFrames = 6000;     // SEPAR_STAGE_FRAMES=N measures N instead

int measured_frames() {
    const char* n = std::getenv("SEPAR_STAGE_FRAMES");
    const int frames = n ? std::atoi(n) : 0;
    return frames > 0 ? frames : kMeasuredFrames;
}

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

// The stage's targets (tagged "Enemy", with hit points) copied beside themselves, movers and
// all, until there are `wanted`: each original once in turn, then each again one place
// further out. Each copy finds its route again when it starts.
std::vector<engine::Ref<engine::SceneObject>> targets_of(engine::World& world) {
    std::vector<damage::EnemyHealth*> healths;
    world.find_components(healths);
    std::vector<engine::Ref<engine::SceneObject>> targets;
    for (damage::EnemyHealth* h : healths)
        if (h->object().compare_tag("Enemy")) targets.push_back(h->object().ref());
    return targets;
}
int grow_targets(engine::World& world, const std::vector<engine::Ref<engine::SceneObject>>& originals, int wanted) {
    int made = static_cast<int>(originals.size());
    for (int k = 1; made < wanted && !originals.empty(); ++k) {
        const float side = (k % 2 ? 1.0f : -1.0f) * static_cast<float>((k + 1) / 2) * 7.0f;
        for (size_t i = 0; i < originals.size() && made < wanted; ++i, ++made) {
            engine::SceneObject& o = *originals[i];
            const engine::Vec3 at = o.transform().position() + o.transform().right() * side;
            world.instantiate(originals[i], at, o.transform().rotation());
        }
    }
    return made;
}

// The spawners' counts (how many they make, how many may be about) `times` over.
void grow_waves(engine::World& world, int times) {
    std::vector<aircraft::EnemyMaker*> makers;
    world.find_components(makers);
    for (aircraft::EnemyMaker* m : makers) {
        m->NumberOfEnemy *= times;
        m->MaxEnemyInScene *= times;
    }
    std::vector<aircraft::HeliMaker*> helis;
    world.find_components(helis);
    for (aircraft::HeliMaker* h : helis) h->Number *= times;
}

// One row: a scene, how many targets it is grown to (0: as laid out, or `times` its own), and
// whether the autoplay plays it.
struct Row {
    const char* scene;
    int times = 1;
    int targets = 0;
    bool played = true;
};

struct Stage {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::Autoplay> player;
    Row row;
    int targets = 0;
    int frames = 0;
    int runs = 0;
    bool played;

    explicit Stage(const Row& r) : row(r), played(r.played) {
        engine::register_engine_components();
        game::register_all();
        engine::WorldOptions o;
        o.assets = SEPAR_ASSET_DIR;
        o.seed = 7;
        world = std::make_unique<engine::World>(std::move(o));
        engine::install_headless(*world);
        start();
    }
    // The stage loaded (again, in the same world, as the game plays it again), grown and
    // warmed up; its physics steps are measured from here.
    void start() {
        engine::physics(*world).measure_steps(false);
        player.reset();
        world->load_scene_now(row.scene);
        const auto originals = targets_of(*world);
        const int wanted = row.targets > 0 ? row.targets : static_cast<int>(originals.size()) * row.times;
        targets = grow_targets(*world, originals, wanted);
        grow_waves(*world, row.times);
        player = std::make_unique<app::Autoplay>(*world, app::PlayInput::Mouse);
        frames = 0;
        for (int i = 0; i < kWarmFrames; ++i) frame();
        frames = 0;
        ++runs;
        engine::physics(*world).measure_steps(true);
    }
    const engine::Physics3DSystem::StepTimes& physics_times() const {
        return engine::physics(*world).step_times();
    }
    void frame() {
        before();
        world->frame(kFrameTime);
        after();
    }
    void before() {
        if (played) player->before_frame();
    }
    void after() {
        if (played) player->after_frame();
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

// The measured frame on its own, so that `valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*measured_frame*'` counts the instructions of exactly these frames
// (bench/stage_bench_runs.py --callgrind).
[[gnu::noinline]] void measured_frame(engine::World& world) { world.frame(kFrameTime); }

void run_stage(benchmark::State& state, Row row) {
    QuietStdout quiet;
    auto stage = std::make_unique<Stage>(row);
    const int targets = stage->targets;
    std::vector<double> frame_ms;
    std::vector<long> allocations;
    frame_ms.reserve(static_cast<size_t>(state.max_iterations));
    allocations.reserve(static_cast<size_t>(state.max_iterations));
    // SEPAR_ALLOC_SITES=N prints the N most frequent call stacks that allocate in the frames;
    // with SEPAR_ALLOC_FIRST=1 only each frame's first allocation counts.
    const char* sites = std::getenv("SEPAR_ALLOC_SITES");
    const bool trace = sites != nullptr && std::atoi(sites) > 0;
    g_trace_first_only = std::getenv("SEPAR_ALLOC_FIRST") != nullptr;
    for (auto _ : state) {
        stage->before();
        const long allocated = g_allocations.load(std::memory_order_relaxed);
        const double started = thread_cpu_ms();
        g_trace_allocations.store(trace, std::memory_order_relaxed);
        measured_frame(*stage->world);
        g_trace_allocations.store(false, std::memory_order_relaxed);
        frame_ms.push_back(thread_cpu_ms() - started);
        allocations.push_back(g_allocations.load(std::memory_order_relaxed) - allocated);
        stage->after();
        if (stage->over()) {
            state.PauseTiming();
            stage->start();
            state.ResumeTiming();
        }
    }
    if (trace) print_allocation_sites(std::atoi(sites));
    double total_ms = 0;
    for (double ms : frame_ms) total_ms += ms;
    long total_allocations = 0, allocating_frames = 0;
    for (long a : allocations) {
        total_allocations += a;
        allocating_frames += a > 0 ? 1 : 0;
    }
    const auto frames = static_cast<double>(frame_ms.size());
    const double physics_ms = stage->physics_times().cpu_ms;
    const uint64_t physics_steps = stage->physics_times().steps;
    state.counters["targets"] = targets;
    state.counters["frames"] = frames;
    state.counters["frame_ms"] = total_ms / frames;
    state.counters["frame_ms_p99"] = quantile(frame_ms, 0.99);
    state.counters["us_per_target"] = targets > 0 ? total_ms / frames / targets * 1e3 : 0.0;
    // Measured in the physics system itself: syncing, Bullet's step, writing back, notifications.
    state.counters["step_ms"] = physics_steps > 0 ? physics_ms / static_cast<double>(physics_steps) : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(total_allocations) / frames;
    state.counters["allocating_pct"] = 100.0 * static_cast<double>(allocating_frames) / frames;
    state.counters["runs"] = stage->runs;  // stage runs the measured frames span (the first in a new world)
}

constexpr struct {
    const char* name;
    Row row;
} kRows[] = {
    {"stage1_x1", {"stage1", 1}},
    {"stage1_x10", {"stage1", 10}},
    {"stage1_x50", {"stage1", 50}},
    {"stage16", {"stage16", 1}},  // the desert's armoured force: 140 targets as laid out
    {"stage16_1000", {"stage16", 1, 1000}},
    // Gunnery: stage 16 with its tanks firing back, every target copied ten times (1,400).
    {"stage16_x10", {"stage16", 10}},
    {"stage1_unplayed", {"stage1", 1, 0, false}},  // no shots: targets on their routes only
    {"stage14", {"stage14", 1}},                   // jet and helicopter waves from spawners
    {"stage14_x10", {"stage14", 10}},
    {"stage14_unplayed", {"stage14", 1, 0, false}},
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = measured_frames();
    for (const auto& r : kRows)
        benchmark::RegisterBenchmark((std::string("run_stage/") + r.name).c_str(), run_stage, r.row)
            ->Iterations(frames)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
