/*
 * Keeps the drawn terrain as a square of chunks, each with a full mesh and coarser copies, and one
 * tint texture that blends the layer colours by their alphamap weights. update() drives it: it
 * asks the field what changed since the version last seen, then rebuilds everything, only the
 * chunks round the edited heights, or only the edited part of the tint. rebuild_all() makes the
 * meshes, the cell size and the texture that the partial paths rely on, so it runs first.
 * drawn_chunk() picks a mesh by distance and needs an earlier update().
 */
#include "engine/terrain/terrain_surface.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Indexed by layer number. layer_color() also uses entry 3 for layers past the end, so reordering
// the list changes that fallback too.
constexpr std::array<Color, 5> kPalette{{
    {0.42f, 0.46f, 0.28f, 1.0f},  // earth with dry grass
    {0.13f, 0.11f, 0.09f, 1.0f},  // scorched
    {0.78f, 0.70f, 0.50f, 1.0f},  // sand
    {0.48f, 0.46f, 0.43f, 1.0f},  // rock
    {0.22f, 0.22f, 0.23f, 1.0f},  // asphalt
}};

// Cells, one fewer than samples, divided by the chunk size and rounded up: kChunkCells cells need
// one chunk, one cell more needs two.
int chunk_count(int resolution) {
    return (resolution - 1 + TerrainSurface::kChunkCells - 1) / TerrainSurface::kChunkCells;
}

// The samples a coarse chunk keeps along one side: every `step`th from `first`, and `last`.
void coarse_samples(int first, int last, int step, std::vector<int>& out) {
    // From 0 to 10 by 4 this gives 0, 4, 8, 10: the last gap may be shorter, but the chunk still
    // reaches its border. From 0 to 8 it gives 0, 4, 8, with no duplicate.
    out.clear();
    for (int k = first; k < last; k += step) out.push_back(k);
    out.push_back(last);
}

// A chunk's samples x0..x1, z0..z1 every `step`th, with a skirt `depth` metres deep below
// its edges (both faces, so it shows from either side).
void build_coarse(const HeightField& field, Mesh& mesh, const GridRect& rect, int step, float depth) {
    thread_local std::vector<int> xs, zs;
    coarse_samples(rect.x0, rect.x1, step, xs);
    coarse_samples(rect.z0, rect.z1, step, zs);
    const auto w = static_cast<uint32_t>(xs.size()), h = static_cast<uint32_t>(zs.size());
    const float cells = static_cast<float>(field.resolution() - 1);
    const Vec3 size = field.size();
    // The four corners belong to two sides each, hence the - 4: 5 by 5 samples have a rim of 16.
    // Surface vertices come first, then the skirt's, where w * h + k hangs below edge[k].
    const uint32_t rim = 2 * (w + h) - 4;  // samples round the edge
    mesh.vertices.resize(w * h + rim);
    mesh.normals.resize(w * h + rim);
    mesh.uvs.resize(w * h + rim);
    for (uint32_t z = 0; z < h; ++z)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t i = z * w + x;
            const Vec2 uv(static_cast<float>(xs[x]) / cells, static_cast<float>(zs[z]) / cells);
            mesh.vertices[i] = Vec3(uv.x * size.x, field.height_at(xs[x], zs[z]) * size.y, uv.y * size.z);
            // Taken from the full grid and not from the coarse triangles, so a sample has the same
            // normal at each coarse level.
            mesh.normals[i] = field.grid_normal(xs[x], zs[z]);
            mesh.uvs[i] = uv;
        }
    mesh.triangles.clear();
    for (uint32_t z = 0; z + 1 < h; ++z)
        for (uint32_t x = 0; x + 1 < w; ++x) {
            const uint32_t i00 = z * w + x, i10 = i00 + 1, i01 = i00 + w, i11 = i01 + 1;
            // Wound counter-clockwise seen from above.
            mesh.triangles.insert(mesh.triangles.end(), {i00, i01, i11, i00, i11, i10});
        }
    // The edge once round, each sample with its copy hanging below it.
    thread_local std::vector<uint32_t> edge;
    edge.clear();
    // Each side leaves out the corners already listed, so the count comes to exactly `rim`. For 3
    // by 3 samples the walk is 0, 1, 2, 5, 8, 7, 6, 3. The two descending loops test before they
    // decrement, which keeps the unsigned counters from wrapping inside the body.
    for (uint32_t x = 0; x < w; ++x) edge.push_back(x);
    for (uint32_t z = 1; z < h; ++z) edge.push_back(z * w + w - 1);
    for (uint32_t x = w - 1; x-- > 0;) edge.push_back((h - 1) * w + x);
    for (uint32_t z = h - 1; z-- > 1;) edge.push_back(z * w);
    for (uint32_t k = 0; k < rim; ++k) {
        const uint32_t top = edge[k], low = w * h + k;
        mesh.vertices[low] = mesh.vertices[top] - Vec3(0.0f, depth, 0.0f);
        mesh.normals[low] = mesh.normals[top];
        mesh.uvs[low] = mesh.uvs[top];
    }
    for (uint32_t k = 0; k < rim; ++k) {
        // The wrap joins the last edge sample to the first and closes the skirt.
        const uint32_t n = (k + 1) % rim;
        const uint32_t a = edge[k], b = edge[n], a2 = w * h + k, b2 = w * h + n;
        mesh.triangles.insert(mesh.triangles.end(), {a, b, b2, a, b2, a2, a, b2, b, a, a2, b2});
    }
    mesh.recalculate_bounds();
    mesh.changed();
}

}  // namespace

std::span<const Color> TerrainSurface::default_layer_colors() { return kPalette; }

const Mesh& TerrainSurface::drawn_chunk(size_t i, Vec3 eye, float full_cells) const {
    const Mesh& full = *chunks_[i];
    if (coarse_[0].size() != chunks_.size()) return full;
    // `eye` must be in the terrain's local space, like the chunk bounds. Bounds left loose by
    // refresh_patch can only shorten the distance, which errs towards a finer mesh. With cells of
    // 3.125 and full_cells 40, the full mesh is used below 125, the first coarse one below 312.5
    // and the second beyond.
    const Vec3 nearest = glm::clamp(eye, full.bounds.min(), full.bounds.max());
    const float cells = glm::distance(eye, nearest) / cell_size_;
    if (!(cells >= full_cells)) return full;  // NaN too
    return *coarse_[cells < full_cells * 2.5f ? 0 : 1][i];
}

void TerrainSurface::build_chunk(const HeightField& field, int cx, int cz, const GridRect* touched) {
    const int last = field.resolution() - 1;
    const GridRect rect{cx * kChunkCells, cz * kChunkCells, cx * kChunkCells + kChunkCells + 1,
                        cz * kChunkCells + kChunkCells + 1};
    const size_t i = static_cast<size_t>(cz) * chunks_x_ + cx;
    // A refresh rewrites vertices and normals only, so it relies on an earlier full build over the
    // same rect. The full mesh goes first because the skirt depth is read from its bounds.
    if (touched) field.refresh_patch(*chunks_[i], rect, *touched);
    else field.build_patch(*chunks_[i], rect, true);
    // The coarse ones name their last samples (inclusive), clipped to the grid.
    const GridRect inside{rect.x0, rect.z0, std::min(rect.x1 - 1, last), std::min(rect.z1 - 1, last)};
    // Deep enough to reach below every sample of the chunk: no gap at any edge.
    const float depth = chunks_[i]->bounds.extents.y * 2.0f + cell_size_;
    // Level 0 keeps every 2nd sample, level 1 every 4th. Coarse meshes are rebuilt whole even when
    // few samples were touched.
    for (int level = 0; level < kCoarseLevels; ++level) build_coarse(field, *coarse_[level][i], inside, 2 << level, depth);
}

TerrainSurface::TerrainSurface(MeshMaker make) : make_(std::move(make)) {
    material_.shader = render::Shader::Lit;
    material_.color = Color{1, 1, 1, 1};
}

Color TerrainSurface::layer_color(int layer) const {
    // The palette is indexed by the layer itself, not by its place after the list: with two listed
    // colours, layer 2 takes palette entry 2 and layer 7 falls back to entry 3.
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
    // Stored before any tinting, because layer_color() reads colors_.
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
            // A new colour can affect any texel, so the whole texture is redone, which covers
            // alphamap edits as well.
            if (recolored) {
                tint(field, 0, 0, size, size);
            } else if (!changes.alphamaps.empty()) {
                // Alphamap texels to tint texels, with a texel of margin for the rounding.
                const auto to_tint = [size, res](int a) { return static_cast<int>(int64_t{a} * size / res); };
                // With 1024 alphamap texels over 512 tint texels, an edit of 101 to 103 maps to 50
                // and 51 and redoes 49 up to 53. tint() clips what falls outside.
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
    // The longer side of a cell, used for both the skirt depth and the distance test, so it must
    // be set before the chunks are built.
    cell_size_ = std::max(field.size().x, field.size().z) / static_cast<float>(std::max(field.resolution() - 1, 1));
    const auto make = [this] { return make_ ? make_() : std::make_shared<Mesh>(); };
    chunks_.resize(count);
    // A whole rebuild replaces the mesh objects, so references to earlier chunks no longer lead to
    // the drawn ones.
    for (auto& chunk : chunks_) chunk = make();
    for (auto& level : coarse_) {
        level.resize(count);
        for (auto& chunk : level) chunk = make();
    }
    for (int cz = 0; cz < chunks_x_; ++cz)
        for (int cx = 0; cx < chunks_x_; ++cx) build_chunk(field, cx, cz, nullptr);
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
    // A sample on a border belongs to both chunks, and refreshing only one would open a seam. With
    // 32 cells a chunk, an edit of sample 33 gives lo = 32 and hi = 34, so chunks 0 and 1 are both
    // redone; an edit of sample 40 redoes chunk 1 alone.
    const auto first = [](int lo) { return std::max(0, (lo + kChunkCells - 1) / kChunkCells - 1); };
    const auto last = [this](int hi) { return std::min(chunks_x_ - 1, hi / kChunkCells); };
    for (int cz = first(lo_z); cz <= last(hi_z); ++cz)
        for (int cx = first(lo_x); cx <= last(hi_x); ++cx) {
            const GridRect touched{lo_x, lo_z, hi_x + 1, hi_z + 1};
            build_chunk(field, cx, cz, &touched);
            ++rebuilt_chunks_;
        }
}

void TerrainSurface::tint(const HeightField& field, int tx0, int tz0, int tx1, int tz1) {
    render::Texture& t = *tint_;
    const int size = t.width, res = field.alphamap_resolution(), layers = field.layers();
    tx0 = std::clamp(tx0, 0, size);
    // Using tx0 as the lower limit turns a reversed range into an empty one, which returns below
    // without marking the texture changed.
    tx1 = std::clamp(tx1, tx0, size);
    tz0 = std::clamp(tz0, 0, size);
    tz1 = std::clamp(tz1, tz0, size);
    if (tx0 == tx1 || tz0 == tz1) return;
    for (int tz = tz0; tz < tz1; ++tz) {
        const int az = static_cast<int>(int64_t{tz} * res / size);
        // The row is read from x = 0 at full width so that ax indexes it directly, however narrow
        // the tinted range is.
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
            // Weights need not add up to 1: red 0.42 at weight 1 and 0.13 at 0.5 give 0.485 / 1.5,
            // about 0.32. A texel with no weight keeps layer 0's colour, and the layers' alpha is
            // not used.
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
