// Benchmarks of the stored settings: a cached read, and the end-of-frame commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store.h"

namespace {
namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed afterwards.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() /
               ("separ-store-bench-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> keys(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("key" + std::to_string(i));
    return out;
}

void BM_StoreGetInt(benchmark::State& state) {
    auto store = engine::Store::in_memory();
    for (const auto& k : keys(200)) store->set_int(k, 1);
    store->set_int("Coins", 1500);
    store->commit_frame();
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int("Coins"));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
    auto store = engine::Store::in_memory();
    for (const auto& k : keys(200)) store->set_int(k, 1);
    store->set_string("stage7", "UnLocked");
    store->commit_frame();
    for (auto _ : state) benchmark::DoNotOptimize(store->get_string("stage7"));
}
BENCHMARK(BM_StoreGetString);

// Ten changed keys committed in one transaction at the end of a frame.
void frame_commit_10(benchmark::State& state, engine::Store& store) {
    const auto names = keys(10);
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& k : names) store.set_int(k, value);
        store.commit_frame();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

void BM_StoreFrameCommit10_File(benchmark::State& state) {
    TempDir dir("file");
    auto store = engine::Store::open(dir.path / "settings.db");
    frame_commit_10(state, *store);
}
BENCHMARK(BM_StoreFrameCommit10_File);

void BM_StoreFrameCommit10_Memory(benchmark::State& state) {
    auto store = engine::Store::in_memory();
    frame_commit_10(state, *store);
}
BENCHMARK(BM_StoreFrameCommit10_Memory);

// A frame in which nothing changed: no SQL at all.
void BM_StoreFrameCommitNothing(benchmark::State& state) {
    TempDir dir("nothing");
    auto store = engine::Store::open(dir.path / "settings.db");
    for (auto _ : state) store->commit_frame();
}
BENCHMARK(BM_StoreFrameCommitNothing);

// A durable save of one change (syncs the file).
void BM_StoreSave(benchmark::State& state) {
    TempDir dir("save");
    auto store = engine::Store::open(dir.path / "settings.db");
    int value = 0;
    for (auto _ : state) {
        store->set_int("Coins", ++value);
        store->save();
    }
}
BENCHMARK(BM_StoreSave)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
