#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text/font.h"

namespace platform::text {

// Where a rasterised glyph sits in the atlas. left/top place the bitmap's top-left corner
// relative to the pen on the baseline (top upwards). Blank glyphs (space) have no texels.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
};

// One single-channel 8-bit texture holding glyphs rasterised once per (font, glyph, size),
// packed on shelves. The renderer uploads pixels() whenever revision() has changed.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 1024);

    // The glyph, rasterised on first use. nullptr when it does not fit: full() then reads
    // true until reset().
    const AtlasGlyph* glyph(Font& font, uint32_t glyph_id, float pixel_size);

    bool full() const { return full_; }
    // Forgets every glyph and clears the texture. Quads built before then point at texels
    // that no longer hold their glyphs: rebuild any made under an older generation().
    void reset();
    uint64_t generation() const { return generation_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // row 0 at the top
    uint64_t revision() const { return revision_; }
    size_t glyph_count() const { return glyphs_.size(); }

private:
    struct Key {
        uint64_t font;
        uint32_t glyph;
        uint32_t size_64;  // pixel size in 1/64 pixel
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Shelf {
        int y, height, next_x;
    };

    bool allocate(int width, int height, int& x, int& y);

    int width_, height_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    uint64_t revision_ = 0;
    uint64_t generation_ = 0;
    bool full_ = false;
};

}  // namespace platform::text
