// Text costs per frame: shaping a changed Persian line, and rebuilding the quads of a
// layout whose text did not change (glyphs already in the atlas).
#include <benchmark/benchmark.h>

#include "platform/text/text_render.h"

namespace {

using namespace platform::text;

const std::u32string persian_line = U"سلام سرباز! ماموریت ۳ را با 120 امتیاز تمام کردی";

Font& persian_font() {
    static const std::shared_ptr<Font> font = Font::load_persian();
    return *font;
}

void BM_ShapePersianLine(benchmark::State& state) {
    Font& font = persian_font();
    const std::u32string_view line = std::u32string_view(persian_line).substr(0, 40);
    for (auto _ : state) benchmark::DoNotOptimize(shape_line(font, line, 32));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ShapePersianLine);

void BM_BuildQuadsFromCachedLayout(benchmark::State& state) {
    Font& font = persian_font();
    const TextLayout cached = layout(font, persian_line + U"\n" + persian_line, 32, 400, Alignment::Right);
    GlyphAtlas atlas;
    std::vector<GlyphQuad> quads;
    build_quads(cached, atlas, {0, 0}, quads);
    for (auto _ : state) {
        build_quads(cached, atlas, {10, 20}, quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(quads.size()));
}
BENCHMARK(BM_BuildQuadsFromCachedLayout);

}  // namespace

BENCHMARK_MAIN();
