// A menu of 60 buttons, each with its glow, its press effect and a light streak sweeping
// through its masked face, one press running: the logic of one frame (the effects' hooks,
// the streaks' routines and the rest of the frame's work).
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "hud/ShineImageSweep.h"
#include "hud/button_effects.h"

namespace game {
void register_all();
}

namespace {

void BM_MenuOfSixtyButtons(benchmark::State& state) {
    engine::register_engine_components();
    game::register_all();
    engine::testing::World world;
    engine::install_headless(world);
    engine::SceneObject& canvas = world.create("Canvas");
    world.add<engine::Canvas>(canvas);
    std::vector<hud::SoftScalePressRepeat*> presses;
    for (int i = 0; i < 60; ++i) {
        engine::SceneObject& b = world.create("Button" + std::to_string(i), &canvas);
        world.add<engine::RectTransform>(b);
        world.add<engine::Image>(b);
        world.add<engine::Button>(b);
        world.add<engine::Mask>(b);
        world.add<hud::ButtonGlowPulse>(b);
        presses.push_back(&world.add<hud::SoftScalePressRepeat>(b));
        engine::SceneObject& shine = world.create("Shine", &b);
        world.add<engine::RectTransform>(shine).size_delta = {70, 600};
        world.add<engine::Image>(shine).raycast_target = false;
        world.add<hud::ShineImageSweep>(shine).repeatDelay = 0.2f;  // a sweep most of the time
    }
    world.step();
    size_t frame = 0;
    for (auto _ : state) {
        if (frame++ % 20 == 0) presses[frame % presses.size()]->Play();
        world.step();
    }
}
BENCHMARK(BM_MenuOfSixtyButtons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
