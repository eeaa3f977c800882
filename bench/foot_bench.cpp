// Soldiers of the on-foot stages among walls: the CPU time of a frame of logic and physics
// (the world's frame) with N soldiers, half of them engaged (in sight and range of a
// player's eyes: chasing, shooting bursts, their bullets flying) and half standing watch out
// of range (a sight check every 0.75 s). Soldiers come in groups of 25 (stage 8's count):
// 13 engaged on a ring 10 to 14 units from the group's eyes, 12 watchers with a wall each on
// a ring 160 units out (their ranges, 30 to 150, never reach).
//
// Two layouts for N = 250: "crowd" puts all ten groups round one pair of eyes (the ring ten
// times as dense, every bullet crossing ten times the soldiers); "spread" gives each group its
// own eyes, 600 units apart, so that the cost per soldier tells what the game's own work
// costs as the soldiers grow, not what a denser crowd costs. At 25 both are the same.
// A second set of rows keeps the engaged soldiers where they stand (turning and shooting,
// never closing in), to tell the cost of crowding round the eyes from that of the bullets.
//
// Each row runs three times (min, median and max given); each run reports the mean and the
// 99th percentile of its frames, the machine's load when it ended (1-minute average), and
// `bullets`, those in flight at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/components/collider.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "infantry/AI.h"

namespace game {
void register_all();
}

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 1800;
constexpr int kGroup = 25;            // soldiers round one pair of eyes (stage 8)
constexpr float kGroupSpacing = 600;  // units between spread groups' eyes, and their ground tiles
constexpr float kWatchRing = 160;     // units: beyond every soldier's range

enum Layout { kCrowd = 0, kSpread = 1 };

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double load_average() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

double p99(std::vector<double>& v) {
    const auto k = static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<size_t>(k)];
}

void box(engine::World& w, engine::Vec3 at, engine::Vec3 size, int layer) {
    engine::SceneObject& o = w.create("Box");
    o.transform().set_position(at);
    o.set_layer(layer);
    w.add<engine::BoxCollider>(o).size = size;
}

std::unique_ptr<engine::World> build(int soldiers, Layout layout, bool close_in) {
    engine::register_engine_components();
    game::register_all();
    engine::WorldOptions o;
    o.assets = SEPAR_ASSET_DIR;
    auto w = std::make_unique<engine::World>(std::move(o));
    engine::install_headless(*w);
    const int groups = (soldiers + kGroup - 1) / kGroup;
    const int columns = layout == kSpread ? static_cast<int>(std::ceil(std::sqrt(static_cast<double>(groups)))) : 1;
    const int rows = layout == kSpread ? (groups + columns - 1) / columns : 1;
    std::vector<engine::SceneObject*> eyes;
    for (int g = 0; g < (layout == kSpread ? groups : 1); ++g) {
        engine::SceneObject& e = w->create("Eyes");
        e.set_tag("MainCamera");
        const float x = (static_cast<float>(g % columns) - 0.5f * static_cast<float>(columns - 1)) * kGroupSpacing;
        const float z = (static_cast<float>(g / columns) - 0.5f * static_cast<float>(rows - 1)) * kGroupSpacing;
        e.transform().set_position({x, 1.6f, z});
        box(*w, {x, -0.5f, z}, {kGroupSpacing, 1, kGroupSpacing}, 0);  // a ground tile each
        eyes.push_back(&e);
    }
    const engine::Ref<engine::SceneObject> tpl = w->load_template("infantry/Soldier");
    const int per_eyes = layout == kSpread ? std::min(soldiers, kGroup) : soldiers;
    for (int i = 0; i < soldiers; ++i) {
        engine::SceneObject& target = *eyes[static_cast<size_t>(i / per_eyes) % eyes.size()];
        const int k = i % per_eyes;
        const bool engaged = k % 2 == 0;
        const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(per_eyes);
        const float r = engaged ? 10.0f + static_cast<float>(k % 5) : kWatchRing;
        const engine::Vec3 centre = target.transform().position() * engine::Vec3(1, 0, 1);
        const engine::Vec3 offset{std::sin(angle) * r, 0, std::cos(angle) * r};
        engine::Ref<engine::SceneObject> s = w->instantiate(tpl);
        s->transform().set_position(centre + offset + engine::Vec3(0, 1.05f, 0));
        auto* ai = s->get_component<infantry::AI>();
        ai->target = target.ref();
        if (!close_in) ai->dontComeCloserRange = 1000;
        if (!engaged) box(*w, centre + offset * 1.02f + engine::Vec3(0, 1.5f, 0), {4, 3, 0.5f}, 10);
    }
    return w;
}

void soldiers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto layout = static_cast<Layout>(state.range(1));
    std::unique_ptr<engine::World> w = build(n, layout, state.range(2) != 0);
    for (int i = 0; i < kWarmFrames; ++i) w->frame(kFrameTime);
    std::vector<double> frame_ms;
    frame_ms.reserve(kMeasuredFrames);
    double total = 0;
    double bullets = 0;  // in flight, sampled every 30 frames (outside the measured time)
    int samples = 0;
    for (auto _ : state) {
        const double started = thread_cpu_ms();
        w->frame(kFrameTime);
        const double spent = thread_cpu_ms() - started;
        total += spent;
        frame_ms.push_back(spent);
        if (frame_ms.size() % 30 == 0) {
            for (const engine::SceneObject* o : w->roots()) bullets += o->name() == "SoldierBullet(Clone)";
            ++samples;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    std::vector<infantry::AI*> brains;
    w->find_components(brains);
    int engaged = 0;
    for (const infantry::AI* ai : brains) engaged += ai->pursueTarget;
    state.counters["bullets"] = samples > 0 ? bullets / samples : 0.0;
    state.counters["soldiers"] = n;
    state.counters["spread"] = static_cast<double>(layout);
    state.counters["closing"] = static_cast<double>(state.range(2));
    state.counters["engaged"] = engaged;
    state.counters["frame_ms"] = total / frames;
    state.counters["frame_ms_p99"] = p99(frame_ms);
    state.counters["us_per_soldier"] = total / frames / n * 1e3;
    state.counters["load"] = load_average();
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// soldiers, layout, closing in
BENCHMARK(soldiers)
    ->ArgNames({"n", "spread", "closing"})
    ->Args({25, kCrowd, 1})
    ->Args({250, kCrowd, 1})
    ->Args({250, kSpread, 1})
    ->Args({25, kCrowd, 0})
    ->Args({250, kCrowd, 0})
    ->Args({250, kSpread, 0})
    ->Iterations(kMeasuredFrames)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
