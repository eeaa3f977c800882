/*
 * Checks how text becomes pixels, both as an alpha bitmap and as textured quads over a glyph
 * atlas. Each test shapes or lays out a string, then hands the result to a renderer together with
 * an atlas, which gains glyphs as they are asked for. The font is loaded once for the suite, while
 * each test starts with a new atlas, so counts and revisions begin afresh. Small atlases are used
 * where the full state matters.
 */
#include "platform/text/text_render.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform::text;

class Rendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font = Font::load_persian(); }
    static void TearDownTestSuite() { font.reset(); }
    static inline std::shared_ptr<Font> font;
    GlyphAtlas atlas;
};

TEST_F(Rendering, LineBitmapHasItsAdvanceWidthAndInkAcrossIt) {
    const ShapedLine line = shape_line(*font, U"سلام ۱۲۳ Level", 32);
    const TextBitmap bitmap = render_line(line, atlas);
    EXPECT_EQ(bitmap.width, static_cast<int>(std::ceil(line.width)));
    EXPECT_EQ(bitmap.height, static_cast<int>(std::ceil(line.ascent + line.descent)));

    // Starting leftmost at the width and rightmost at -1 makes a blank bitmap fail the span checks
    // as well as the ink count.
    int ink = 0, leftmost = bitmap.width, rightmost = -1;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.at(x, y) == 0) continue;
            ++ink;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(ink, 200);
    EXPECT_LT(leftmost, bitmap.width / 10);
    EXPECT_GT(rightmost, bitmap.width * 9 / 10);
}

TEST_F(Rendering, QuadsMapScreenPixelsOneToOneOntoInkedAtlasTexels) {
    const TextLayout laid = layout(*font, U"سلام ۱۲", 24, 0, Alignment::Left);
    const glm::vec2 origin{100, 50};
    std::vector<GlyphQuad> quads;
    ASSERT_TRUE(build_quads(laid, atlas, origin, quads));
    // The space is shaped as a glyph with an advance but has nothing to draw, so it yields no
    // quad.
    ASSERT_EQ(quads.size(), laid.lines[0].shaped.glyphs.size() - 1) << "every glyph but the space";

    const float w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
    for (const GlyphQuad& q : quads) {
        // Texture coordinates are fractions of the atlas; times its size they are texels, which
        // must match the quad's extent in screen pixels.
        EXPECT_FLOAT_EQ((q.u1 - q.u0) * w, q.x1 - q.x0);
        EXPECT_FLOAT_EQ((q.v1 - q.v0) * h, q.y1 - q.y0);
        // Ink may overhang the advance width, hence four pixels of slack sideways and none
        // vertically.
        EXPECT_GE(q.x0, origin.x - 4);
        EXPECT_LE(q.x1, origin.x + laid.width + 4);
        EXPECT_GE(q.y0, origin.y);
        EXPECT_LE(q.y1, origin.y + laid.height);
        int ink = 0;
        for (int y = static_cast<int>(q.v0 * h); y < static_cast<int>(q.v1 * h); ++y)
            for (int x = static_cast<int>(q.u0 * w); x < static_cast<int>(q.u1 * w); ++x)
                ink += atlas.pixels()[static_cast<size_t>(y * atlas.width() + x)] != 0;
        EXPECT_GT(ink, 0);
    }
}

TEST_F(Rendering, RebuildingUnchangedTextReusesAtlasAndVector) {
    const TextLayout laid = layout(*font, U"امتیاز: ۲۵۰", 24, 300, Alignment::Right);
    std::vector<GlyphQuad> quads;
    build_quads(laid, atlas, {0, 0}, quads);
    const std::vector<GlyphQuad> first = quads;
    const uint64_t revision = atlas.revision();
    const size_t glyphs = atlas.glyph_count();
    const GlyphQuad* storage = quads.data();

    ASSERT_TRUE(build_quads(laid, atlas, {0, 0}, quads));
    EXPECT_EQ(atlas.revision(), revision) << "nothing rasterised again";
    EXPECT_EQ(atlas.glyph_count(), glyphs);
    EXPECT_EQ(quads.data(), storage) << "no reallocation";
    ASSERT_EQ(quads.size(), first.size());
    for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(quads[i].x0, first[i].x0);
}

TEST_F(Rendering, AtlasCachesPerGlyphAndSizeAndReportsWhenFull) {
    const uint32_t beh = font->nominal_glyph(U'ب');
    const AtlasGlyph* small = atlas.glyph(*font, beh, 20);
    ASSERT_NE(small, nullptr);
    // Size is part of the cache key: the repeated request returns the same entry, while size 40
    // adds a second one.
    EXPECT_EQ(atlas.glyph(*font, beh, 20), small);
    EXPECT_NE(atlas.glyph(*font, beh, 40), small);
    EXPECT_EQ(atlas.glyph_count(), 2u);

    GlyphAtlas tiny(64, 64);
    const uint32_t glyphs[] = {beh, font->nominal_glyph(U'س'), font->nominal_glyph(U'م'), font->nominal_glyph(U'ک')};
    int placed = 0;
    // A glyph that finds no room comes back null, so placed counts those that fitted.
    for (uint32_t g : glyphs) placed += tiny.glyph(*font, g, 48) != nullptr;
    EXPECT_LT(placed, 4);
    EXPECT_TRUE(tiny.full());

    tiny.reset();
    EXPECT_FALSE(tiny.full());
    EXPECT_EQ(tiny.glyph_count(), 0u);
    EXPECT_NE(tiny.glyph(*font, glyphs[3], 48), nullptr);
}

TEST_F(Rendering, LayoutBitmapSurvivesAnAtlasThatFillsUp) {
    const TextLayout laid = layout(*font, U"سلام دنیا\nپایان بازی", 28, 0, Alignment::Center);
    const TextBitmap expected = render_layout(laid, atlas);
    EXPECT_EQ(expected.width, static_cast<int>(std::ceil(laid.width)));
    EXPECT_EQ(expected.height, static_cast<int>(std::ceil(laid.height)));

    GlyphAtlas tiny(160, 160);
    // Takes glyph ids in order from 1 until the atlas reports full, so the layout arrives with no
    // room left.
    for (uint32_t g = 1; !tiny.full(); ++g) tiny.glyph(*font, g, 60);
    EXPECT_EQ(render_layout(laid, tiny).alpha, expected.alpha);
}

}  // namespace
