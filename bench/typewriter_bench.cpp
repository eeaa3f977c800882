// Typing a briefing: each frame the typewriter appends the letters that fell due and the
// text is laid out again, as the interface does when a text changes: from the layout before
// (only the last line anew, as the interface's text cache does for a growing text), or, for
// comparison, from the start. The figure is the time per appended letter; the three lengths
// show how it grows.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "hud/farsiWriterWithSound2.h"
#include "platform/text/shaper.h"
#include "platform/ui_text_cache.h"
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

enum class Relayout { Appended, Whole, TextCache, None };

// Lays each changed text out again as `how` says; with None only the typing itself is timed.
void type_briefing(benchmark::State& state, Relayout how) {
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
        platform::UiTextCache cache;  // the interface's: layouts and glyph quads
        std::vector<const platform::UiTextLayout*> drawn;
        platform::text::TextLayout laid;
        std::u32string letters;
        size_t before = 0;
        while (shown.text().size() < text.size()) {
            world.step();
            if (how == Relayout::None || shown.revision() == seen) continue;
            seen = shown.revision();
            if (how == Relayout::TextCache) {
                const platform::UiTextRequest r{shown.text(), 26, 1100, platform::text::Alignment::Right, true};
                cache.prepare({&r, 1}, drawn);
                benchmark::DoNotOptimize(drawn);
                continue;
            }
            letters = platform::text::utf8_to_utf32(shown.text());
            if (how == Relayout::Appended)
                platform::text::layout_appended(*font, laid, letters, before, 26, 1100, platform::text::Alignment::Right);
            else
                laid = platform::text::layout(*font, letters, 26, 1100, platform::text::Alignment::Right);
            before = letters.size();
            benchmark::DoNotOptimize(laid);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(letters));
}
void BM_TypeBriefing(benchmark::State& state) { type_briefing(state, Relayout::Appended); }
void BM_TypeBriefingLaidOutWhole(benchmark::State& state) { type_briefing(state, Relayout::Whole); }
void BM_TypeBriefingThroughTextCache(benchmark::State& state) { type_briefing(state, Relayout::TextCache); }
void BM_TypeBriefingWithoutLayout(benchmark::State& state) { type_briefing(state, Relayout::None); }
BENCHMARK(BM_TypeBriefing)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeBriefingLaidOutWhole)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeBriefingThroughTextCache)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeBriefingWithoutLayout)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
