/*
 * Checks how text becomes positioned glyphs, first for single lines and then for wrapped
 * paragraphs, using the real Persian font and its Latin fallback. Expected results are mostly
 * given as clusters, the index in the input text that a glyph came from, read from left to right
 * on the screen. This shows order, wrapping and dropped spaces without fixing glyph numbers that
 * belong to one font file. The Layout tests build on the Shaping fixture and measure their
 * expected widths with the same line shaper.
 */
#include "platform/text/shaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace platform::text;

// The font is loaded once for a suite, not for each test. Layout inherits these functions, so its
// suite loads the font anew after the Shaping suite has released it.
class Shaping : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font = Font::load_persian(); }
    static void TearDownTestSuite() { font.reset(); }
    static inline std::shared_ptr<Font> font;
    static constexpr float size = 32;
};

// Clusters in screen order, left to right, each listed once.
std::vector<uint32_t> screen_clusters(const ShapedLine& line) {
    std::vector<uint32_t> clusters;
    // Only neighbours are compared, so a cluster drawn with several glyphs side by side is listed
    // once: 3, 3, 2 becomes 3, 2.
    for (const ShapedGlyph& g : line.glyphs)
        if (clusters.empty() || clusters.back() != g.cluster) clusters.push_back(g.cluster);
    return clusters;
}

// The glyph drawn for a cluster, 0 when the cluster merged into another (ligature).
uint32_t glyph_of(const ShapedLine& line, uint32_t cluster) {
    for (const ShapedGlyph& g : line.glyphs)
        if (g.cluster == cluster) return g.glyph_id;
    return 0;
}

TEST_F(Shaping, PersianWordJoinsItsLetters) {
    const std::u32string word = U"سلام";
    const ShapedLine joined = shape_line(*font, word, size);
    // Shapes one letter by itself to learn its isolated glyph, the yardstick for whether the
    // letter changed its form inside the word.
    auto alone = [&](size_t i) { return shape_line(*font, word.substr(i, 1), size).glyphs.at(0).glyph_id; };

    EXPECT_NE(glyph_of(joined, 0), alone(0)) << "seen takes its initial form";
    EXPECT_NE(glyph_of(joined, 1), alone(1)) << "lam takes a medial form (or joins the alef)";
    EXPECT_NE(glyph_of(joined, 2), alone(2)) << "alef takes its final form (or is inside lam-alef)";
    EXPECT_EQ(glyph_of(joined, 3), alone(3)) << "alef never joins forward: meem stays isolated";
    EXPECT_EQ(joined.glyphs.back().cluster, 0u) << "the first letter is drawn rightmost";
}

TEST_F(Shaping, ScreenOrderFollowsTheBidiRules) {
    struct Case {
        std::u32string text;
        Direction base;
        std::vector<uint32_t> clusters;
    };
    // In the first row the letters are 0 to 2, the Western number 4 to 7 and the Persian number 11
    // to 14. Read from the left, the last number comes first, yet its digits still run 11, 12, 13,
    // 14, and the first word ends the line as 2, 1, 0.
    const Case cases[] = {
        // Persian sentence: words right to left, Western and Persian numbers left to right.
        {U"سال 1402 و ۱۴۰۳", Direction::Auto, {11, 12, 13, 14, 10, 9, 8, 4, 5, 6, 7, 3, 2, 1, 0}},
        // A Latin start makes the paragraph left to right; the Persian word inside reads leftwards.
        {U"Level 3 مرحله", Direction::Auto, {0, 1, 2, 3, 4, 5, 6, 7, 12, 11, 10, 9, 8}},
        // A forced right-to-left paragraph keeps a Latin word's order.
        {U"ab سل", Direction::RightToLeft, {4, 3, 2, 0, 1}},
        // A forced left-to-right paragraph still reverses the Persian run.
        {U"بد 12", Direction::LeftToRight, {3, 4, 2, 1, 0}},
        {U"(بد)", Direction::Auto, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        const ShapedLine line = shape_line(*font, c.text, size, c.base);
        EXPECT_EQ(screen_clusters(line), c.clusters) << "text index " << (&c - cases);
        // Glyph 0 is the font's missing glyph, so this also proves that one of the faces could
        // draw each character in the table.
        for (const ShapedGlyph& g : line.glyphs) EXPECT_NE(g.glyph_id, 0u) << "no missing glyphs";
    }
}

TEST_F(Shaping, LatinLettersAreDrawnFromTheFallbackFace) {
    const ShapedLine line = shape_line(*font, U"Level ۳", size);
    for (const ShapedGlyph& g : line.glyphs) {
        // Clusters 0 to 4 are the Latin letters. The space at 5 and the Persian digit at 6 must
        // stay with the primary font.
        EXPECT_EQ(g.face, g.cluster < 5 ? font->fallback() : font.get()) << g.cluster;
        EXPECT_NE(g.glyph_id, 0u);
    }
}

TEST_F(Shaping, LineWidthIsTheSumOfAdvancesAndScalesWithSize) {
    const ShapedLine small = shape_line(*font, U"سلام دنیا ۱۲", size);
    const ShapedLine big = shape_line(*font, U"سلام دنیا ۱۲", 2 * size);
    float sum = 0;
    for (const ShapedGlyph& g : small.glyphs) sum += g.x_advance;
    EXPECT_FLOAT_EQ(small.width, sum);
    // Doubling the size must double the width, within a small allowance for rounding.
    EXPECT_NEAR(big.width, 2 * small.width, 0.01f);
    EXPECT_GT(small.ascent, 0);
    // Descent is a positive distance below the baseline here, not a negative coordinate.
    EXPECT_GT(small.descent, 0);
}

TEST_F(Shaping, PlainTextKeepsCodePointOrderAndForms) {
    const std::u32string text = U"سلام 12";
    const ShapedLine plain = shape_plain(*font, text, size);
    // One glyph per code point is needed before the loop may index both by i. Equal indices then
    // show that nothing was reordered or merged.
    ASSERT_EQ(plain.glyphs.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(plain.glyphs[i].cluster, i);
        EXPECT_EQ(plain.glyphs[i].glyph_id, font->nominal_glyph(text[i])) << "no joining at " << i;
    }

    // Presentation forms, as pre-shaped text holds them, are drawn as authored.
    const std::u32string forms = U"\uFEE1\uFEFC\uFEB3";
    const ShapedLine authored = shape_plain(*font, forms, size);
    for (size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(authored.glyphs.at(i).glyph_id, font->nominal_glyph(forms[i]));
        // Without this check a font that lacks these forms would pass, since both sides of the
        // comparison above would be 0.
        EXPECT_NE(authored.glyphs.at(i).glyph_id, 0u);
    }
}

TEST_F(Shaping, UnusablePixelSizesDrawNothingInsteadOfFailing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is tried besides the negative and zero sizes because every ordered comparison with it is
    // false, so a plain test for size <= 0 would let it through.
    for (float bad : {nan, -4.0f, 0.0f}) {
        EXPECT_EQ(shape_line(*font, U"سلام 12", bad).width, 0.0f);
        EXPECT_EQ(layout(*font, U"سلام 12", bad, 100, Alignment::Right).height, 0.0f);
    }
    // For an infinite size the test asks just for a finite width, not for an empty line.
    EXPECT_TRUE(std::isfinite(shape_line(*font, U"سلام", std::numeric_limits<float>::infinity()).width));
}

// Adds a way to measure a text on one unwrapped line, from which the tests derive box widths and
// expected positions.
class Layout : public Shaping {
protected:
    float width_of(std::u32string_view text) { return shape_line(*font, text, size).width; }
};

TEST_F(Layout, WrapsOnSpacesWithinTheWidth) {
    // Widths are measured on the whole paragraph; allow a hair for the line-end context.
    const std::u32string text = U"aa bb cc";
    const float two_words = width_of(U"aa bb");
    // The limit fits "aa bb" with half a pixel to spare, so "cc" must move down. The space at
    // index 5, where the line breaks, belongs to neither line.
    const TextLayout wrapped = layout(*font, text, size, two_words + 0.5f, Alignment::Left);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(screen_clusters(wrapped.lines[0].shaped), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(screen_clusters(wrapped.lines[1].shaped), (std::vector<uint32_t>{6, 7}));

    // Too narrow for any word: one word per line, none dropped, none empty.
    const TextLayout narrow = layout(*font, U"سلام  دنیا و", size, 1, Alignment::Left);
    // The first word is 0 to 3 and two spaces follow, so the second line starts at index 6. Both
    // spaces vanish at the break and do not make an empty line.
    ASSERT_EQ(narrow.lines.size(), 3u);
    EXPECT_EQ(screen_clusters(narrow.lines[1].shaped), (std::vector<uint32_t>{9, 8, 7, 6}));
    EXPECT_EQ(screen_clusters(narrow.lines[2].shaped), (std::vector<uint32_t>{11}));
}

TEST_F(Layout, PersianParagraphWrapsIntoLinesInLogicalOrder) {
    std::u32string text;
    for (int i = 0; i < 8; ++i) text += U"سلام دنیا ";
    text += U"پایان";
    const float max_width = 6 * size;
    const TextLayout wrapped = layout(*font, text, size, max_width, Alignment::Right);
    ASSERT_GT(wrapped.lines.size(), 3u);

    // The index at which the coming line has to begin. It is checked against each line in turn, so
    // a lost or repeated word shows at once.
    uint32_t next = 0;
    for (const LayoutLine& line : wrapped.lines) {
        const std::vector<uint32_t> clusters = screen_clusters(line.shaped);
        ASSERT_FALSE(clusters.empty());
        // In a right-to-left line the first glyph on the screen is the last letter, so the ends of
        // the line are found by smallest and largest index, not by position.
        const uint32_t first = *std::min_element(clusters.begin(), clusters.end());
        const uint32_t last = *std::max_element(clusters.begin(), clusters.end());
        EXPECT_EQ(first, next) << "lines continue where the previous one stopped";
        EXPECT_NE(text[last], U' ') << "break spaces stay out of lines";
        EXPECT_EQ(clusters.back(), first) << "each line reads right to left";
        EXPECT_LE(line.shaped.width, max_width);
        EXPECT_NEAR(line.x + line.shaped.width, max_width, 0.01f) << "right aligned";
        // The words are parted by single spaces, so last + 1 is the dropped space and last + 2
        // starts the next line.
        next = last + 2;
    }
    // The text has 8 * 10 + 5 = 85 code points. The final line ends at index 84, which leaves next
    // at 86, one past the size, as no space follows the last word.
    EXPECT_EQ(next, text.size() + 1);
}

TEST_F(Layout, NewlinesStartParagraphsWithTheirOwnDirection) {
    const std::u32string text = U"abc\n\nسلام\r\n12";
    // A width of 0 means no wrapping, so the four lines come from the line breaks alone, the empty
    // one between the two newlines included.
    const TextLayout laid = layout(*font, text, size, 0, Alignment::Left);
    ASSERT_EQ(laid.lines.size(), 4u);
    EXPECT_EQ(screen_clusters(laid.lines[0].shaped), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(laid.lines[1].shaped.glyphs.empty());
    // The Persian word takes indices 5 to 8 and is drawn leftwards, so its last letter, 8, comes
    // first. The carriage return at 9 and newline at 10 draw nothing, and the digits follow at 11.
    EXPECT_EQ(screen_clusters(laid.lines[2].shaped).front(), 8u) << "clusters index the whole text";
    EXPECT_EQ(screen_clusters(laid.lines[3].shaped), (std::vector<uint32_t>{11, 12}));

    const float line_height = font->metrics(size).line_height();
    // Four lines lie three line heights apart from first to last, so the empty line takes up as
    // much room as the others.
    EXPECT_NEAR(laid.lines[3].baseline - laid.lines[0].baseline, 3 * line_height, 0.01f);
    EXPECT_NEAR(laid.height, 4 * line_height, 0.01f);
    // Without a box the layout is as wide as its widest line.
    EXPECT_NEAR(laid.width, std::max(width_of(U"abc"), width_of(U"سلام")), 0.01f);

    const TextLayout plain = layout_plain(*font, U"ab\ncd", size, 0, Alignment::Left);
    ASSERT_EQ(plain.lines.size(), 2u);
    EXPECT_EQ(screen_clusters(plain.lines[1].shaped), (std::vector<uint32_t>{3, 4}));
}

TEST_F(Layout, AlignmentPlacesTheLineInTheBox) {
    const float box = 400;
    const float w = width_of(U"سلام");
    const std::pair<Alignment, float> cases[] = {
        {Alignment::Left, 0}, {Alignment::Center, (box - w) / 2}, {Alignment::Right, box - w}};
    for (const auto& [alignment, x] : cases) {
        const TextLayout laid = layout(*font, U"سلام", size, box, alignment);
        ASSERT_EQ(laid.lines.size(), 1u);
        EXPECT_NEAR(laid.lines[0].x, x, 0.01f);
        // With a box given, the layout reports the box's width, not the width of the text in it.
        EXPECT_EQ(laid.width, box);
    }
}

// Typing a letter at a time: each layout made from the one before equals the layout of the
// whole text, glyph for glyph, through wrapped lines, new paragraphs, digits, a Latin word
// and punctuation at line ends; a paragraph with no letter yet is laid out whole.
TEST_F(Layout, TextTypedALetterAtATimeLaysOutAsTheWholeTextDoes) {
    const std::u32string typed =
        U"ستون تانک دشمن در جاده دره پیش می‌آید، ۳ کیلومتر مانده. پیش از رسیدن به پاسگاه 12 آن را نابود کنید. "
        U"Radar خاموش است!\n\n123 456 هدف در تپه‌ها پنهان شده‌اند؛ ادامه دهید.";
    // Starts empty with previous at 0, and from then on carries the result of each step into the
    // next.
    TextLayout grown;
    size_t previous = 0;
    for (size_t n = 1; n <= typed.size(); ++n) {
        const std::u32string_view text = std::u32string_view(typed).substr(0, n);
        // Takes the full text so far along with the length that grown already covers. Size, width
        // and alignment stay the same throughout, as the layout being extended was made with them.
        layout_appended(*font, grown, text, previous, 26, 300, Alignment::Right);
        previous = n;
        const TextLayout whole = layout(*font, text, 26, 300, Alignment::Right);
        // ASSERT stops at the first difference: a wrong layout would be carried into later steps,
        // and the loops below index both layouts by the same numbers. The n in the message is how
        // many code points had been typed.
        ASSERT_EQ(grown.lines.size(), whole.lines.size()) << n;
        for (size_t i = 0; i < whole.lines.size(); ++i) {
            const LayoutLine &a = grown.lines[i], &b = whole.lines[i];
            ASSERT_EQ(a.begin, b.begin) << n << " line " << i;
            ASSERT_EQ(a.end, b.end) << n << " line " << i;
            ASSERT_FLOAT_EQ(a.x, b.x) << n << " line " << i;
            ASSERT_FLOAT_EQ(a.baseline, b.baseline) << n << " line " << i;
            ASSERT_EQ(a.shaped.glyphs.size(), b.shaped.glyphs.size()) << n << " line " << i;
            for (size_t g = 0; g < b.shaped.glyphs.size(); ++g) {
                ASSERT_EQ(a.shaped.glyphs[g].glyph_id, b.shaped.glyphs[g].glyph_id) << n << " line " << i;
                ASSERT_EQ(a.shaped.glyphs[g].cluster, b.shaped.glyphs[g].cluster) << n << " line " << i;
            }
        }
        ASSERT_FLOAT_EQ(grown.height, whole.height) << n;
    }
    // Guards the test itself: the text must really have run to at least seven lines, or the
    // comparisons would say little about wrapping.
    EXPECT_GT(grown.lines.size(), 6u);
}

}  // namespace
