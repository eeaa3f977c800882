#include "engine/terrain/terrain_surface.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr std::array<Color, 5> kPalette{{
    {0.42f, 0.46f, 0.28f, 1.0f},  // earth with dry grass
    {0.13f, 0.11f, 0.09f, 1.0f},  // scorched
    {0.78f, 0.70f, 0.50f, 1.0f},  // sand
    {0.48f, 0.46f, 0.43f, 1.0f},  // rock
    {0.22f, 0.22f, 0.23f, 1.0f},  // asphalt
}};

int chunk_count(int resolution) {
    return (resolution - 1 + TerrainSurface::kChunkCells - 1) / TerrainSurface::kChunkCells;
}

}  // namespace

std::span<const Color> TerrainSurface::default_layer_colors() { return kPalette; }

TerrainSurface::TerrainSurface(MeshMaker make) : make_(std::move(make)) {
    material_.shader = render::Shader::Lit;
    material_.color = Color{1, 1, 1, 1};
}

Color TerrainSurface::layer_color(int layer) const {
    if (layer < static_cast<int>(colors_.size())) return colors_[static_cast<size_t>(layer)];
    if (layer < static_cast<int>(kPalette.size())) return kPalette[static_cast<size_t>(layer)];
    return kPalette[3];
}

void TerrainSurface::update(const HeightField& field, std::span<const Color> layer_colors) {
    rebuilt_chunks_ = 0;
    retinted_ = false;
    const bool recolored = !std::equal(layer_colors.begin(), layer_colors.end(), colors_.begin(), colors_.end(),
                                       [](const Color& a, const Color& b) {
                                           return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
                                       });
    if (recolored) colors_.assign(layer_colors.begin(), layer_colors.end());
    if (!built_) {
        rebuild_all(field);
    } else if (field.version() != seen_version_ || recolored) {
        const FieldChanges changes = field.changes_since(seen_version_);
        if (changes.whole) {
            rebuild_all(field);
        } else {
            if (!changes.heights.empty()) rebuild_chunks(field, changes.heights);
            const int size = tint_->width, res = field.alphamap_resolution();
            if (recolored) {
                tint(field, 0, 0, size, size);
            } else if (!changes.alphamaps.empty()) {
                // Alphamap texels to tint texels, with a texel of margin for the rounding.
                const auto to_tint = [size, res](int a) { return static_cast<int>(int64_t{a} * size / res); };
                tint(field, to_tint(changes.alphamaps.x0) - 1, to_tint(changes.alphamaps.z0) - 1,
                     to_tint(changes.alphamaps.x1) + 2, to_tint(changes.alphamaps.z1) + 2);
            }
        }
    }
    seen_version_ = field.version();
    built_ = true;
}

void TerrainSurface::rebuild_all(const HeightField& field) {
    chunks_x_ = chunk_count(field.resolution());
    const auto count = static_cast<size_t>(chunks_x_) * chunks_x_;
    chunks_.resize(count);
    for (auto& chunk : chunks_) chunk = make_ ? make_() : std::make_shared<Mesh>();
    for (int cz = 0; cz < chunks_x_; ++cz)
        for (int cx = 0; cx < chunks_x_; ++cx) {
            const GridRect rect{cx * kChunkCells, cz * kChunkCells, cx * kChunkCells + kChunkCells + 1,
                                cz * kChunkCells + kChunkCells + 1};
            field.build_patch(*chunks_[static_cast<size_t>(cz) * chunks_x_ + cx], rect, true);
        }
    rebuilt_chunks_ = static_cast<int>(count);

    const int size = std::min(field.alphamap_resolution(), kMaxTintSize);
    tint_ = std::make_shared<render::Texture>(render::Texture::solid(size, size, Color{1, 1, 1, 1}));
    tint_->filter = render::TextureFilter::Bilinear;
    tint_->wrap = render::TextureWrap::Clamp;
    material_.texture = tint_;
    tint(field, 0, 0, size, size);
}

void TerrainSurface::rebuild_chunks(const HeightField& field, const GridRect& samples) {
    // Normals read one sample either side, so the samples next to an edit change too.
    // Chunk c holds samples c * C ... c * C + C: its last sample is the next one's first.
    const int lo_x = std::max(samples.x0 - 1, 0), hi_x = samples.x1;  // samples lo..hi inclusive
    const int lo_z = std::max(samples.z0 - 1, 0), hi_z = samples.z1;
    const auto first = [](int lo) { return std::max(0, (lo + kChunkCells - 1) / kChunkCells - 1); };
    const auto last = [this](int hi) { return std::min(chunks_x_ - 1, hi / kChunkCells); };
    for (int cz = first(lo_z); cz <= last(hi_z); ++cz)
        for (int cx = first(lo_x); cx <= last(hi_x); ++cx) {
            const GridRect rect{cx * kChunkCells, cz * kChunkCells, cx * kChunkCells + kChunkCells + 1,
                                cz * kChunkCells + kChunkCells + 1};
            field.refresh_patch(*chunks_[static_cast<size_t>(cz) * chunks_x_ + cx], rect,
                                {lo_x, lo_z, hi_x + 1, hi_z + 1});
            ++rebuilt_chunks_;
        }
}

void TerrainSurface::tint(const HeightField& field, int tx0, int tz0, int tx1, int tz1) {
    render::Texture& t = *tint_;
    const int size = t.width, res = field.alphamap_resolution(), layers = field.layers();
    tx0 = std::clamp(tx0, 0, size);
    tx1 = std::clamp(tx1, tx0, size);
    tz0 = std::clamp(tz0, 0, size);
    tz1 = std::clamp(tz1, tz0, size);
    if (tx0 == tx1 || tz0 == tz1) return;
    for (int tz = tz0; tz < tz1; ++tz) {
        const int az = static_cast<int>(int64_t{tz} * res / size);
        const SampleBlock row = field.get_alphamaps(0, az, res, 1);
        // Mesh v runs up the field and texture rows run down: z = 0 is the bottom row.
        const auto out_row = static_cast<size_t>(size - 1 - tz) * size;
        for (int tx = tx0; tx < tx1; ++tx) {
            const int ax = static_cast<int>(int64_t{tx} * res / size);
            float r = 0, g = 0, b = 0, total = 0;
            for (int l = 0; l < layers; ++l) {
                const float w = row.at(ax, 0, l);
                if (w <= 0.0f) continue;
                const Color c = layer_color(l);
                r += c.r * w;
                g += c.g * w;
                b += c.b * w;
                total += w;
            }
            Color c = layer_color(0);
            if (total > 0.0f) c = Color{r / total, g / total, b / total, 1.0f};
            uint8_t* px = &t.pixels[(out_row + static_cast<size_t>(tx)) * 4];
            px[0] = render::to_byte(c.r);
            px[1] = render::to_byte(c.g);
            px[2] = render::to_byte(c.b);
            px[3] = 255;
        }
    }
    t.changed();
    retinted_ = true;
}

}  // namespace engine
