// Soldiers of the on-foot stages among walls: the CPU time of a frame of logic and physics
// (the world's frame) with N soldiers, half of them engaged (in sight and range of the
// player's eyes: chasing, shooting bursts, their bullets flying) and half standing watch out
// of range (a sight check every 0.75 s). Rows at 25 (stage 8's count) and 250: the cost per
// soldier should stay flat. A second pair of rows keeps the engaged soldiers where they stand
// (turning and shooting, never closing in), to tell the cost of their crowding round the
// player from that of their bullets; `bullets` counts those in flight at the end.
#include <benchmark/benchmark.h>

#include <cmath>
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

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

engine::SceneObject& box(engine::World& w, engine::Vec3 at, engine::Vec3 size, int layer) {
    engine::SceneObject& o = w.create("Box");
    o.transform().set_position(at);
    o.set_layer(layer);
    w.add<engine::BoxCollider>(o).size = size;
    return o;
}

// The player's eyes at the origin; engaged soldiers on a ring 10 to 14 units out, watchers
// on a ring 400 units out (their ranges, 30 to 150, never reach); a wall behind each pair.
std::unique_ptr<engine::World> build(int soldiers, bool close_in) {
    engine::register_engine_components();
    game::register_all();
    engine::WorldOptions o;
    o.assets = SEPAR_ASSET_DIR;
    auto w = std::make_unique<engine::World>(std::move(o));
    engine::install_headless(*w);
    box(*w, {0, -0.5f, 0}, {1200, 1, 1200}, 0);
    engine::SceneObject& eyes = w->create("Eyes");
    eyes.set_tag("MainCamera");
    eyes.transform().set_position({0, 1.6f, 0});
    const engine::Ref<engine::SceneObject> tpl = w->load_template("infantry/Soldier");
    for (int i = 0; i < soldiers; ++i) {
        const bool engaged = i % 2 == 0;
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(soldiers);
        const float r = engaged ? 10.0f + static_cast<float>(i % 5) : 400.0f;
        const engine::Vec3 at{std::sin(angle) * r, 1.05f, std::cos(angle) * r};
        engine::Ref<engine::SceneObject> s = w->instantiate(tpl);
        s->transform().set_position(at);
        if (!close_in) s->get_component<infantry::AI>()->dontComeCloserRange = 1000;
        if (i % 2 == 1) box(*w, at * 1.02f + engine::Vec3(0, 0.45f, 0), {4, 3, 0.5f}, 10);
    }
    return w;
}

void soldiers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<engine::World> w = build(n, state.range(1) != 0);
    for (int i = 0; i < kWarmFrames; ++i) w->frame(kFrameTime);
    double total = 0;
    for (auto _ : state) {
        const double started = thread_cpu_ms();
        w->frame(kFrameTime);
        total += thread_cpu_ms() - started;
    }
    const double frames = static_cast<double>(state.iterations());
    std::vector<infantry::AI*> brains;
    w->find_components(brains);
    int engaged = 0;
    for (const infantry::AI* ai : brains) engaged += ai->pursueTarget;
    int bullets = 0;  // in flight at the end
    for (const engine::SceneObject* o : w->roots()) bullets += o->name() == "SoldierBullet(Clone)";
    state.counters["bullets"] = bullets;
    state.counters["soldiers"] = n;
    state.counters["closing"] = static_cast<double>(state.range(1));
    state.counters["engaged"] = engaged;
    state.counters["frame_ms"] = total / frames;
    state.counters["us_per_soldier"] = total / frames / n * 1e3;
}

BENCHMARK(soldiers)->ArgsProduct({{25, 250}, {1, 0}})->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
