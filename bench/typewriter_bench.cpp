// Typing a briefing: each frame the typewriter appends the letters that fell due and the
// text is laid out anew from the start, as the interface does when a text changes. The
// figure is the time per appended letter; the three lengths show how it grows.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "hud/farsiWriterWithSound2.h"
#include "platform/text/shaper.h"
#include "platform/text/utf8.h"

namespace game {
void register_all();
}

namespace {

std::string briefing(size_t letters) {
    const std::u32string sentence = U"ستون تانک دشمن در جاده دره پیش می‌آید؛ پیش از رسیدن به پاسگاه آن را نابود کنید. ";
    std::u32string s;
    while (s.size() < letters) s += sentence;
    s.resize(letters);
    return platform::text::utf32_to_utf8(s);
}

// Lays each changed text out anew when `relayout`; else only the typing itself is timed.
void type_briefing(benchmark::State& state, bool relayout) {
    engine::register_engine_components();
    game::register_all();
    const size_t letters = static_cast<size_t>(state.range(0));
    const std::string text = briefing(letters);
    const std::shared_ptr<platform::text::Font> font = platform::text::Font::load_persian();
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::World world;
        engine::install_headless(world);
        engine::SceneObject& o = world.create("Briefing");
        auto& shown = world.add<platform::RtlText>(o);
        auto& writer = world.add<hud::farsiWriterWithSound2>(o);
        writer.stageText = text;
        writer.typingSpeed = engine::testing::World::frame_time;  // a letter a frame
        world.step();
        state.ResumeTiming();
        unsigned seen = shown.revision();
        while (shown.text().size() < text.size()) {
            world.step();
            if (!relayout || shown.revision() == seen) continue;
            seen = shown.revision();
            benchmark::DoNotOptimize(
                platform::text::layout(*font, platform::text::utf8_to_utf32(shown.text()), 26, 1100, platform::text::Alignment::Right));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(letters));
}
void BM_TypeBriefing(benchmark::State& state) { type_briefing(state, true); }
void BM_TypeBriefingWithoutLayout(benchmark::State& state) { type_briefing(state, false); }
BENCHMARK(BM_TypeBriefing)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeBriefingWithoutLayout)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
