// Craters and dents as a stage makes them: a terrain of 257, 513 or 1025 samples a side
// under a stream of shell pits and bullet point lowerings, its collider following at the
// next physics step; and a 10,000-vertex building taking bullet dents.
//
// Each pit or lowering is timed together with the one physics step that hands it to the
// collider and the drawn surface's update (its touched chunks remade, as the renderer does
// before drawing); BM_StepOnly is that step and update with nothing edited, to take off. The cost should
// follow the edited area, not the terrain's size. "per_ms" is how many such edits
// (with their collider work) fit in 1 ms of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/physics/components/collider.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_assets.h"
#include "engine/terrain/terrain_component.h"
#include "engine/testing/world.h"
#include "terrain/MeshDeformer.h"
#include "terrain/TerrainDeformer.h"
#include "terrain/TerrainModifier.h"

namespace game {
void register_all();
}

namespace {

bool registered() {
    static const bool done = [] {
        engine::register_engine_components();
        game::register_all();
        return true;
    }();
    return done;
}

constexpr float kStep = 0.02f;  // one physics step a frame

// 1000 x 1000 units, 100 high, gently sloped so the collider's height ranges matter.
struct Ground {
    engine::testing::World world;
    engine::Terrain* terrain = nullptr;
    terrain::TerrainModifier* modifier = nullptr;
    terrain::TerrainDeformer* shell = nullptr;
    std::vector<engine::Vec3> points;

    // What the renderer does before drawing the terrain.
    void draw() {
        terrain->surface([this] { return engine::render_assets(world).create_mesh(); });
    }
    void frame() {
        world.frame(kStep);
        draw();
    }

    explicit Ground(int resolution) {
        registered();
        engine::install_headless(world);
        engine::SceneObject& o = world.create("Terrain");
        terrain = &world.add<engine::Terrain>(o);
        terrain->size = {1000, 100, 1000};
        terrain->resolution = resolution;
        terrain->generator = engine::TerrainGenerator::Hills;
        world.add<engine::TerrainCollider>(o);
        modifier = &world.add<terrain::TerrainModifier>(o);
        shell = &world.add<terrain::TerrainDeformer>(world.create("shell"));
        world.frame(kStep);
        draw();
        engine::Random r(7);
        for (int i = 0; i < 4096; ++i) points.push_back({r.range(20.0f, 980.0f), 0, r.range(20.0f, 980.0f)});
    }
};

// range(1): the pit's radius in samples (a shell's holeRadius of 5 is 3 samples at 513).
void BM_Pit(benchmark::State& state) {
    Ground g(static_cast<int>(state.range(0)));
    g.shell->holeRadius = static_cast<float>(state.range(1)) / static_cast<float>(state.range(0)) * 1000.0f;
    size_t i = 0;
    for (auto _ : state) {
        g.shell->dig(g.points[i++ % g.points.size()]);
        g.frame();
    }
    state.counters["per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pit)->Args({257, 3})->Args({513, 3})->Args({1025, 3})->Args({513, 6})->Unit(benchmark::kMicrosecond);

void BM_PointLowering(benchmark::State& state) {
    Ground g(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        g.modifier->damaged_point = g.points[i++ % g.points.size()];
        g.modifier->Change_Terrain();
        g.frame();
    }
    state.counters["per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PointLowering)->Arg(257)->Arg(513)->Arg(1025)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state) {
    Ground g(static_cast<int>(state.range(0)));
    for (auto _ : state) g.frame();
}
BENCHMARK(BM_StepOnly)->Arg(513)->Unit(benchmark::kMicrosecond);

// A building of `n` vertices on a 1 x 1 x 1 grid, hit by bullets all over it.
void BM_Dent(benchmark::State& state) {
    registered();
    engine::testing::World world;
    engine::install_headless(world);
    const int n = static_cast<int>(state.range(0));
    auto mesh = engine::render_assets(world).create_mesh("wall");
    engine::Random r(3);
    for (int i = 0; i < n; ++i) mesh->vertices.push_back({r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), r.range(0.0f, 1.0f)});
    for (uint32_t i = 0; i + 2 < static_cast<uint32_t>(n); i += 3) mesh->triangles.insert(mesh->triangles.end(), {i, i + 1, i + 2});
    engine::SceneObject& wall = world.create("wall");
    world.add<engine::MeshRenderer>(wall).mesh = engine::MeshRef("wall");
    auto& d = world.add<terrain::MeshDeformer>(wall);
    std::vector<engine::Vec3> hits;
    for (int i = 0; i < 1024; ++i) hits.push_back({r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), r.range(0.0f, 1.0f)});
    size_t i = 0;
    for (auto _ : state) d.DeformAtPoint(hits[i++ % hits.size()], 0.4f, 0.11f);
    state.counters["per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Dent)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
