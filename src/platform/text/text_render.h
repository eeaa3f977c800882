#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/text/glyph_atlas.h"
#include "platform/text/shaper.h"

namespace platform::text {

// One glyph to draw: screen rectangle in pixels (y down, snapped to whole pixels) and its
// atlas texture coordinates (v down: row 0 of the atlas pixels is v = 0).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Quads for the layout with its box's top-left corner at origin. Fills a caller-owned
// vector (cleared, capacity kept), so rebuilding allocates nothing once the glyphs are in
// the atlas. Returns false when the atlas ran out of room: reset it and build again.
bool build_quads(const TextLayout& layout, GlyphAtlas& atlas, glm::vec2 origin, std::vector<GlyphQuad>& quads);
std::vector<GlyphQuad> build_quads(const TextLayout& layout, GlyphAtlas& atlas, glm::vec2 origin);

// Coverage image, row 0 at the top, for tests and screenshots.
struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const;  // 0 outside the image
};

// A line as wide as its advances and as tall as ascent + descent, baseline at the ascent.
TextBitmap render_line(const ShapedLine& line, GlyphAtlas& atlas);
// A layout the size of its box.
TextBitmap render_layout(const TextLayout& layout, GlyphAtlas& atlas);

}  // namespace platform::text
