/*
 * Maps world points to height samples or texture cells and edits the field in blocks. Each edit
 * reads a block, changes its values and writes it back at the corner where the block really
 * starts. The edits return early when a block comes back empty.
 */
#include "terrain/terrain_edits.h"

#include <algorithm>
#include <cmath>

namespace terrain {
namespace {

constexpr float kFarOutside = 1.0e8f;  // beyond any grid, and well within int

// Integer part toward minus infinity, pinned like round_half_even.
int whole_cells(float v) {
    if (!std::isfinite(v)) return static_cast<int>(-kFarOutside);
    // floor rather than a plain cast: -0.5 becomes -1, so a point just outside the corner does not
    // land in cell 0.
    return static_cast<int>(std::floor(std::clamp(v, -kFarOutside, kFarOutside)));
}

}  // namespace

int round_half_even(float v) {
    // clamp would let NaN through, and converting that to int is undefined.
    if (!std::isfinite(v)) return static_cast<int>(-kFarOutside);
    // nearbyint rounds to nearest with ties to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(std::clamp(v, -kFarOutside, kFarOutside)));
}

std::optional<SampleIndex> sample_under(const engine::HeightField& field, engine::Vec3 point, int x_resolution,
                                        int z_resolution) {
    const engine::Vec3 rel = point - field.position();
    const float fx = rel.x / field.size().x * static_cast<float>(x_resolution);
    const float fz = rel.z / field.size().z * static_cast<float>(z_resolution);
    const float n = static_cast<float>(field.resolution());
    if (!(fx >= 0.0f && fx < n && fz >= 0.0f && fz < n)) return std::nullopt;  // NaN fails too
    // Both are at least 0 here, so the cast rounds down: 256.5 gives 256.
    return SampleIndex{static_cast<int>(fx), static_cast<int>(fz)};
}

void add_to_sample(engine::HeightField& field, SampleIndex at, float amount) {
    engine::SampleBlock one = field.get_heights(at.x, at.z, 1, 1);
    if (one.values.empty()) return;
    one.values[0] = std::clamp(one.values[0] + amount, 0.0f, 1.0f);
    field.set_heights(at.x, at.z, one);
}

void dig_pit(engine::HeightField& field, int cx, int cz, int r, float depth) {
    // Tested before 2 * r is computed, which also keeps a pinned radius from asking for a huge
    // block.
    if (r <= 0 || r > field.resolution()) return;
    const int x0 = cx - r, z0 = cz - r;
    engine::SampleBlock block = field.get_heights(x0, z0, 2 * r, 2 * r);
    if (block.values.empty()) return;
    // The block starts where the grid does when the pit reaches past its edge.
    const int bx = std::max(x0, 0), bz = std::max(z0, 0);
    const float radius = static_cast<float>(r);
    for (int j = 0; j < block.height; ++j)
        for (int i = 0; i < block.width; ++i) {
            // Offsets count from the unclipped corner. With cx 1 and r 3, x0 is -2 and bx is 0, so
            // i = 0 lies at 0 + 2 - 3 = -1 samples from the centre.
            const float e = std::hypot(static_cast<float>(bx + i - x0 - r), static_cast<float>(bz + j - z0 - r));
            if (e < radius) block.at(i, j) -= (1.0f - e / radius) * depth;
        }
    field.set_heights(bx, bz, block);
}

void lower_area(engine::HeightField& field, SampleIndex at, int lenx, int lenz, int smooth, float amount) {
    smooth = std::max(smooth, 0);
    const int n = field.resolution();
    const int w = std::clamp(lenx + smooth + 1, 1, n), h = std::clamp(lenz + smooth + 1, 1, n);
    // Near the low edge the block slides inward instead of being cut: at.x 2 with w 11 would start
    // at -3 and starts at 0.
    const int x0 = std::clamp(at.x - w / 2, 0, n), z0 = std::clamp(at.z - h / 2, 0, n);
    engine::SampleBlock block = field.get_heights(x0, z0, w, h);
    if (block.values.empty()) return;
    const float g = block.at(block.width / 2, block.height / 2) + amount;
    const int rings = smooth + 1;
    // Each pass writes over the previous one, its span inset by k / 2 samples a side, and the last
    // writes g. For smooth 1 and g 0.4, the whole block gets 0.2, then all but its outermost
    // samples get 0.4.
    for (int k = 1; k <= rings; ++k) {
        const float half = static_cast<float>(k) / 2.0f;
        const float v = std::clamp(g * static_cast<float>(k) / static_cast<float>(rings), 0.0f, 1.0f);
        for (int x = k / 2; static_cast<float>(x) < static_cast<float>(block.width) - half; ++x)
            for (int z = k / 2; static_cast<float>(z) < static_cast<float>(block.height) - half; ++z) block.at(x, z) = v;
    }
    field.set_heights(x0, z0, block);
}

void paint_crater(engine::HeightField& field, engine::Vec3 point, float size_m, int layer) {
    const int layers = field.layers();
    if (layer < 0 || layer >= layers || !(size_m > 0.0f)) return;
    const engine::Vec3 size = field.size();
    const float cells = static_cast<float>(field.alphamap_resolution());
    const engine::Vec3 rel = (point - field.position()) / size;
    const float fw = cells / size.x * size_m, fh = cells / size.z * size_m;
    // The negated test also stops infinity and NaN, as from a zero terrain size, before the casts
    // below.
    if (!(fw < cells * 2.0f && fh < cells * 2.0f)) return;  // a crater wider than the map is not one
    const int w = static_cast<int>(fw), h = static_cast<int>(fh);
    if (w <= 0 || h <= 0) return;
    const int cx = whole_cells(rel.x * cells), cz = whole_cells(rel.z * cells);
    const int x0 = cx - w / 2, z0 = cz - h / 2;
    engine::SampleBlock block = field.get_alphamaps(x0, z0, w, h);
    if (block.values.empty()) return;
    const int bx = std::max(x0, 0), bz = std::max(z0, 0);
    const float metres_x = size.x / cells, metres_z = size.z / cells, reach = size_m / 2.0f;
    for (int j = 0; j < block.height; ++j)
        for (int i = 0; i < block.width; ++i) {
            const float dx = static_cast<float>(bx + i - x0 - w / 2) * metres_x;
            const float dz = static_cast<float>(bz + j - z0 - h / 2) * metres_z;
            // For a 20 metre crater, 512 cells over 2000 metres make a cell about 3.9 wide and w =
            // 5. Two cells along one axis are 7.8, inside the reach of 10; two along both are
            // 11.05 and stay unpainted.
            if (std::hypot(dx, dz) >= reach) continue;
            for (int l = 0; l < layers; ++l) block.at(i, j, l) = l == layer ? 1.0f : 0.0f;
        }
    field.set_alphamaps(bx, bz, block);
}

}  // namespace terrain
