/*
 * Walks shaped glyphs along a pen, fetches each one's image from the glyph atlas and hands its
 * pixel position to a callback. One callback turns glyphs into textured quads, the other copies
 * their coverage into a bitmap. The two paths treat a full atlas differently: build_quads reports
 * it and leaves the atlas to its caller, while render empties the atlas itself, tries once more
 * and then throws.
 */
#include "platform/text/text_render.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::text {

namespace {

constexpr int max_bitmap_side = 16384;

// Calls draw(glyph, x0, y0) for each glyph with texels, its top-left corner snapped to the
// pixel grid. Returns false if any glyph did not fit the atlas.
template <class Draw>
bool for_each_glyph(const ShapedLine& line, GlyphAtlas& atlas, glm::vec2 pen, Draw&& draw) {
    bool complete = true;
    float x = pen.x;
    for (const ShapedGlyph& g : line.glyphs) {
        const AtlasGlyph* entry = g.face ? atlas.glyph(*g.face, g.glyph_id, line.pixel_size) : nullptr;
        // A glyph with no face is skipped without counting as a failure; one with a face but no
        // entry did not fit. In both cases the pen still moves, so later glyphs keep their places.
        if (g.face && !entry) {
            complete = false;
        } else if (entry && entry->width > 0) {
            // Only the drawn position is rounded, not the running pen, so rounding errors do not
            // add up: advances of 7.4 put glyphs at 0, 7 and 15. The y offset is subtracted
            // because it points up while screen y runs down.
            draw(*entry, std::round(x + g.x_offset) + static_cast<float>(entry->left),
                 std::round(pen.y - g.y_offset) - static_cast<float>(entry->top));
        }
        x += g.x_advance;
    }
    return complete;
}

template <class Draw>
bool for_each_glyph(const TextLayout& layout, GlyphAtlas& atlas, glm::vec2 origin, Draw&& draw) {
    bool complete = true;
    // The call stands before && so that a line is still walked after an earlier one has failed.
    for (const LayoutLine& line : layout.lines)
        complete = for_each_glyph(line.shaped, atlas, origin + glm::vec2(line.x, line.baseline), draw) && complete;
    return complete;
}

int bitmap_side(float extent) {
    // Written as a negation so that NaN also gives 0.
    if (!(extent > 0.0f)) return 0;
    return static_cast<int>(std::ceil(std::min(extent, static_cast<float>(max_bitmap_side))));
}

// Copies glyph coverage into the bitmap (brightest wins where glyphs overlap), clipped.
// Retries once on an emptied atlas before giving up.
template <class Text>
TextBitmap render(const Text& text, GlyphAtlas& atlas, glm::vec2 origin, float width, float height) {
    TextBitmap bitmap;
    bitmap.width = bitmap_side(width);
    bitmap.height = bitmap_side(height);
    auto blit = [&](const AtlasGlyph& glyph, float left, float top) {
        // Glyph corners far outside the image are clamped before conversion to int.
        const float limit = static_cast<float>(max_bitmap_side);
        const int x0 = static_cast<int>(std::clamp(left, -limit, limit));
        const int y0 = static_cast<int>(std::clamp(top, -limit, limit));
        // Starting at -y0 skips the rows above the image: with y0 = -3 the first row copied is 3.
        for (int row = std::max(0, -y0); row < glyph.height && y0 + row < bitmap.height; ++row) {
            for (int col = std::max(0, -x0); col < glyph.width && x0 + col < bitmap.width; ++col) {
                const uint8_t value = atlas.pixels()[static_cast<size_t>(glyph.y + row) * static_cast<size_t>(atlas.width()) +
                                                     static_cast<size_t>(glyph.x + col)];
                uint8_t& target = bitmap.alpha[static_cast<size_t>(y0 + row) * static_cast<size_t>(bitmap.width) +
                                               static_cast<size_t>(x0 + col)];
                target = std::max(target, value);
            }
        }
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared on each attempt, since a failed one has already drawn the glyphs that fitted.
        bitmap.alpha.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
        if (for_each_glyph(text, atlas, origin, blit)) return bitmap;
        atlas.reset();
    }
    throw std::runtime_error("text: glyphs do not fit the glyph atlas");
}

}  // namespace

bool build_quads(const TextLayout& layout, GlyphAtlas& atlas, glm::vec2 origin, std::vector<GlyphQuad>& quads) {
    quads.clear();
    const float inv_w = 1.0f / static_cast<float>(atlas.width());
    const float inv_h = 1.0f / static_cast<float>(atlas.height());
    return for_each_glyph(layout, atlas, origin, [&](const AtlasGlyph& glyph, float x0, float y0) {
        const auto w = static_cast<float>(glyph.width), h = static_cast<float>(glyph.height);
        const auto u = static_cast<float>(glyph.x), v = static_cast<float>(glyph.y);
        // Texels over atlas size: in an atlas 512 wide, a glyph 16 wide at x = 128 gets u from
        // 0.25 to 0.28125.
        quads.push_back({x0, y0, x0 + w, y0 + h, u * inv_w, v * inv_h, (u + w) * inv_w, (v + h) * inv_h});
    });
}

std::vector<GlyphQuad> build_quads(const TextLayout& layout, GlyphAtlas& atlas, glm::vec2 origin) {
    std::vector<GlyphQuad> quads;
    build_quads(layout, atlas, origin, quads);
    return quads;
}

uint8_t TextBitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

TextBitmap render_line(const ShapedLine& line, GlyphAtlas& atlas) {
    return render(line, atlas, {0.0f, line.ascent}, line.width, line.ascent + line.descent);
}

TextBitmap render_layout(const TextLayout& layout, GlyphAtlas& atlas) {
    return render(layout, atlas, {0.0f, 0.0f}, layout.width, layout.height);
}

}  // namespace platform::text
