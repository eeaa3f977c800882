#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/bidi.h"
#include "platform/text/font.h"

namespace platform::text {

struct ShapedGlyph {
    uint32_t glyph_id = 0;
    uint32_t cluster = 0;  // index of the first code point of the text it came from
    float x_advance = 0, y_advance = 0, x_offset = 0, y_offset = 0;  // pixels, y up
    Font* face = nullptr;
};

// Glyphs in screen order, left to right, for a pen starting at x = 0 on the baseline.
// Ascent and descent cover every face the line uses.
struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0, ascent = 0, descent = 0;
    float pixel_size = 0;
};

// Displays logical text: FriBidi resolves the levels and orders the runs on screen, and
// HarfBuzz shapes each run with its script and direction, so Persian letters join and read
// right to left while numbers inside keep their left-to-right order.
ShapedLine shape_line(Font& font, std::u32string_view logical, float pixel_size,
                      Direction base = Direction::Auto);

// Code points drawn as given, left to right: no reordering and no joining beyond what the
// character map gives (pre-shaped presentation forms stay as authored).
ShapedLine shape_plain(Font& font, std::u32string_view text, float pixel_size);

enum class Alignment { Left, Center, Right };

struct LayoutLine {
    ShapedLine shaped;
    float x = 0;         // pen start, from the box's left edge
    float baseline = 0;  // from the box's top edge, y down
    size_t begin = 0, end = 0;  // the code points it shows: [begin, end) of the text
};

// Lines of one text in a box of `width` (max_width, or the widest line when not wrapping).
// Glyph clusters index the whole text given to layout.
struct TextLayout {
    std::vector<LayoutLine> lines;
    float width = 0, height = 0;
};

// Breaks at '\n' and, when max_width > 0, wraps on spaces; a word wider than the box keeps
// a line of its own. Each paragraph is shaped as shape_line does.
TextLayout layout(Font& font, std::u32string_view text, float pixel_size, float max_width,
                  Alignment alignment, Direction base = Direction::Auto);
// The layout of `text` made from `layout`, the layout of its first `previous_length` code
// points with the same font, size, width, alignment and base: the lines before the last are
// kept and only the last line with what follows is laid out again, so text typed a letter at
// a time costs a line per letter, not the whole text. A wrapping layout only; otherwise, or
// when the last paragraph's direction is not settled before its last line (no strong letter
// yet), the whole text is laid out anew.
void layout_appended(Font& font, TextLayout& layout, std::u32string_view text, size_t previous_length,
                     float pixel_size, float max_width, Alignment alignment, Direction base = Direction::Auto);
// The same lines for plain text, each drawn as shape_plain does.
TextLayout layout_plain(Font& font, std::u32string_view text, float pixel_size, float max_width,
                        Alignment alignment);

}  // namespace platform::text
