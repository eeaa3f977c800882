// Audio: the device callback's mixing cost and the load-time cost of recipes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/recipe.h"

namespace {

// SEPAR_ASSET_DIR has to be a string literal, since the compiler joins it to "/clips" before the
// string is built.
const std::string kClips = SEPAR_ASSET_DIR "/clips";

// Takes a clip's name without folder or extension. A missing or malformed file makes parse throw,
// so no benchmark runs on an empty recipe.
nlohmann::json read_recipe(const char* name) {
    std::ifstream in(kClips + "/" + name + ".json");
    return nlohmann::json::parse(in);
}

// 32 looping 3D voices at scattered positions and pitches: the resampling path.
void BM_Mix32Voices(benchmark::State& state) {
    const auto clip = std::make_shared<const engine::AudioClip>(
        engine::synthesise(read_recipe("jet_engine"), "jet_engine"));
    engine::Mixer mixer;
    for (int i = 0; i < 32; ++i) {
        engine::SourceParams p;
        p.loop = true;
        p.spatial_blend = 1.0f;
        // From 0.75 (i = 0) to 1.37 (i = 31), stepping from 0.99 to 1.01 between 12 and 13, so no
        // voice plays at exactly 1.
        p.pitch = 0.75f + 0.02f * static_cast<float>(i);
        // Integer division makes four rows of eight: x from -4 to 3, z at 0, 5, 10 and 15.
        p.position = {static_cast<float>(i % 8) - 4.0f, 0.0f, static_cast<float>(i / 8) * 5.0f};
        mixer.play(clip, p);
    }
    mixer.update({});
    // Two floats for each of the 1024 frames mixed per iteration.
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 32 * 1024);  // voice frames
}
BENCHMARK(BM_Mix32Voices);

void BM_SynthesiseExplosion(benchmark::State& state) {
    const nlohmann::json recipe = read_recipe("explosion");
    for (auto _ : state) benchmark::DoNotOptimize(engine::synthesise(recipe, "explosion"));
}
BENCHMARK(BM_SynthesiseExplosion)->Unit(benchmark::kMillisecond);

void BM_LoadAllClips(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::load_clip_recipes(kClips));
}
BENCHMARK(BM_LoadAllClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
