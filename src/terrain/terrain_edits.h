#pragma once
// Height-field edits the crater makers share: sample indices of world points and the
// clipped block operations. Blocks are clipped to the grid, so an edit near an edge keeps
// its in-range part; heights stay within 0..1.
#include <optional>

#include "engine/math_types.h"
#include "engine/terrain/height_field.h"

namespace terrain {

struct SampleIndex {
    int x = 0, z = 0;
};

// A float sample coordinate as a whole number, halves to the even neighbour; out-of-range
// and non-finite values are pinned far outside any grid instead of overflowing.
int round_half_even(float v);

// Integer part of ((point - terrain corner) / terrain size x resolution) per axis; nothing
// for a point off the grid (or not finite).
std::optional<SampleIndex> sample_under(const engine::HeightField& field, engine::Vec3 point, int x_resolution,
                                        int z_resolution);

// Lowers the sample at (x, z) by -amount (amount < 0 lowers), clamped to 0..1.
void add_to_sample(engine::HeightField& field, SampleIndex at, float amount);

// A round pit: samples of the (2r) x (2r) block at (cx - r, cz - r) within r of (cx, cz)
// are lowered by (1 - e / r) x depth. r <= 0 digs nothing.
void dig_pit(engine::HeightField& field, int cx, int cz, int r, float depth);

// The test mode's stepped basin over (lenx + smooth + 1) x (lenz + smooth + 1) samples
// centred at `at` (see TerrainModifier).
void lower_area(engine::HeightField& field, SampleIndex at, int lenx, int lenz, int smooth, float amount);

// Weight 1 for `layer` (0 elsewhere) over the texture cells within size_m / 2 metres of the
// point; a layer past the field's layers paints nothing.
void paint_crater(engine::HeightField& field, engine::Vec3 point, float size_m, int layer);

}  // namespace terrain
