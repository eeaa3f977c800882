// Navigation on a stage-sized terrain: building the mesh at load, planning paths, and the
// per-frame cost of agents walking.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/mesh_primitives.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/terrain/height_field.h"

namespace {

using namespace engine;

constexpr float kSide = 256.0f;

// Rolling hills 256 m a side (257 samples) with 40 crates scattered over them.
struct Stage {
    // 257 samples span 256 cells, so a cell is 1 m wide; the corner at minus half the side centres
    // the field on the origin.
    HeightField field{257, Vec3(kSide, 12, kSide), Vec3(-kSide / 2, 0, -kSide / 2)};
    Mesh ground, crate = make_box();
    std::vector<NavInput> inputs;

    Stage() {
        SampleBlock hills(257, 257);
        for (int z = 0; z < 257; ++z)
            for (int x = 0; x < 257; ++x)
                hills.at(x, z) = 0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.05f) * std::cos(static_cast<float>(z) * 0.04f);
        field.set_heights(0, 0, hills);
        field.build_mesh(ground);
        // The inputs point at this object's own meshes, so a Stage must not be copied or moved
        // once built; stage() keeps the one instance in place.
        inputs.push_back({&ground, field.local_to_world()});
        // The fixed seed puts the crates in the same places on every run, which keeps results
        // comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> where(-kSide / 2 + 10, kSide / 2 - 10);
        for (int i = 0; i < 40; ++i) {
            const float x = where(rng), z = where(rng);
            // The matrix scales first and then translates, so the scale leaves the position alone;
            // the crate's origin sits 1 m above the terrain at its x and z.
            const Mat4 t = glm::scale(glm::translate(Mat4(1.0f), Vec3(x, field.world_height(x, z) + 1, z)), Vec3(4, 3, 4));
            inputs.push_back({&crate, t, NavArea::NotWalkable});
        }
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

// Built on the first call and then shared by the path and agent benchmarks. Both call it before
// their timed loop, so the build isn't in their figures, and being static it outlives the agents
// made with it.
NavMesh& built_mesh() {
    static NavMesh mesh;
    if (!mesh.built()) mesh.build(stage().inputs);
    return mesh;
}

Vec3 random_point(std::mt19937& rng) {
    // Stays 5 m inside the border: x and z run from -123 to 123, and the height comes from the
    // terrain below the point.
    std::uniform_real_distribution<float> where(-kSide / 2 + 5, kSide / 2 - 5);
    const float x = where(rng), z = where(rng);
    return Vec3(x, stage().field.world_height(x, z), z);
}

void BM_NavBuildStage(benchmark::State& state) {
    // Lives outside the loop so that the counters can report the last build.
    NavBuildResult result;
    for (auto _ : state) {
        NavMesh mesh;
        result = mesh.build(stage().inputs);
        benchmark::DoNotOptimize(result.polygons);
    }
    state.counters["tiles"] = result.tiles;
    state.counters["polygons"] = result.polygons;
}
BENCHMARK(BM_NavBuildStage)->Unit(benchmark::kMillisecond);

void BM_NavFindPath(benchmark::State& state) {
    const NavMesh& mesh = built_mesh();
    std::mt19937 rng(11);
    // One path object serves every query instead of a new one each time.
    NavPath path;
    for (auto _ : state) {
        mesh.find_path(random_point(rng), random_point(rng), path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_NavFindPath)->Unit(benchmark::kMicrosecond);

// One frame of `range(0)` agents walking to far destinations (replanned when they arrive).
void BM_NavAgentsFrame(benchmark::State& state) {
    const NavMesh& mesh = built_mesh();
    std::mt19937 rng(13);
    std::vector<std::unique_ptr<NavAgent>> agents;
    for (int i = 0; i < state.range(0); ++i) {
        agents.push_back(std::make_unique<NavAgent>(mesh, random_point(rng)));
        agents.back()->set_destination(random_point(rng));
    }
    for (auto _ : state) {
        for (auto& a : agents) {
            a->update(1.0f / 60.0f);
            // Checked after the update, so an agent that arrives gets its next destination in the
            // same frame; that call is part of the measured time.
            if (a->remaining_distance() < 0.1f) a->set_destination(random_point(rng));
        }
    }
    // One item is one agent's update, which makes the rates for 20 and 100 agents comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgentsFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
