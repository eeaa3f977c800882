#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform::text {

namespace {

constexpr int max_atlas_side = 8192;
constexpr int glyph_gap = 1;  // blank texels between glyphs, so filtering never bleeds

}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    uint64_t h = key.font * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(key.glyph) << 32 | key.size_64) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

GlyphAtlas::GlyphAtlas(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1 || width > max_atlas_side || height > max_atlas_side)
        throw std::invalid_argument("glyph atlas: side must be 1.." + std::to_string(max_atlas_side));
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

void GlyphAtlas::reset() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelves_.clear();
    glyphs_.clear();
    full_ = false;
    ++revision_;
    ++generation_;
}

const AtlasGlyph* GlyphAtlas::glyph(Font& font, uint32_t glyph_id, float pixel_size) {
    const auto size_64 = static_cast<uint32_t>(std::lround(clamp_pixel_size(pixel_size) * 64.0f));
    const Key key{font.id(), glyph_id, size_64};
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;

    // Rasterise at the quantised size, so every size sharing a key looks the same.
    const GlyphImage image = font.render_glyph(glyph_id, static_cast<float>(size_64) / 64.0f);
    AtlasGlyph entry{0, 0, image.width, image.height, image.left, image.top};
    if (image.width > 0 && image.height > 0) {
        if (!allocate(image.width + glyph_gap, image.height + glyph_gap, entry.x, entry.y)) {
            full_ = true;
            return nullptr;
        }
        for (int row = 0; row < image.height; ++row) {
            const uint8_t* source = image.pixels + static_cast<std::ptrdiff_t>(row) * image.pitch;
            uint8_t* target = pixels_.data() + static_cast<size_t>(entry.y + row) * static_cast<size_t>(width_) +
                              static_cast<size_t>(entry.x);
            std::memcpy(target, source, static_cast<size_t>(image.width));
        }
        ++revision_;
    }
    return &glyphs_.emplace(key, entry).first->second;
}

bool GlyphAtlas::allocate(int width, int height, int& x, int& y) {
    if (width > width_ || height > height_) return false;
    // The lowest shelf that takes the glyph wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= height && width_ - shelf.next_x >= width && (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (height_ - top < height) return false;
        best = &shelves_.emplace_back(Shelf{top, height, 0});
    }
    x = best->next_x;
    y = best->y;
    best->next_x += width;
    return true;
}

}  // namespace platform::text
