/*
 * Keeps two square grids, one of heights and one of layer weights, with both held as floats in 0
 * to 1, and turns the heights into sampled heights, normals and mesh patches. Block reads and
 * writes go through one clipping step, so a block may hang over the grid's edge. Writes that land
 * are logged as rectangles under a rising version number, while a new size, resolution or layer
 * layout marks the whole field as changed. A reader that remembers a version can then ask what to
 * redo since. Heights are scaled by the size only when sampled or meshed, and the position stays
 * out of mesh vertices.
 */
#include "engine/terrain/height_field.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// The finite test comes first because std::clamp would pass NaN through. Infinities also become 0,
// not 1.
float clamp01_or_zero(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The part of [start, start + length) inside [0, limit), in 64 bits so no sum overflows.
struct AxisClip {
    int first = 0;   // first grid index
    int offset = 0;  // matching index in the block
    int count = 0;
};

// For example, start -2, length 5 and limit 4 give lo 0 and hi 3, so first 0, offset 2 and count
// 3: the block's first two entries are skipped. A negative length counts as 0 and gives an empty
// clip.
AxisClip clip_axis(int start, int length, int limit) {
    const int64_t lo = std::max<int64_t>(start, 0);
    const int64_t hi = std::min<int64_t>(int64_t{start} + std::max(length, 0), limit);
    if (hi <= lo) return {};
    return {static_cast<int>(lo), static_cast<int>(lo - start), static_cast<int>(hi - lo)};
}

// A square grid of `resolution` samples a side with `channels` values each.
struct GridView {
    std::vector<float>& values;
    int resolution;
    int channels;
};

SampleBlock read_block(const std::vector<float>& values, int resolution, int channels, int x0, int z0,
                       int width, int height) {
    const AxisClip cx = clip_axis(x0, width, resolution), cz = clip_axis(z0, height, resolution);
    // An empty result still carries the channel count.
    if (cx.count == 0 || cz.count == 0) return SampleBlock(0, 0, channels);
    // The result has the clipped size, not the requested one, and its index 0 is the first sample
    // inside the grid. Asking for 5 columns from x = -2 returns 3 or fewer, starting at column 0.
    SampleBlock block(cx.count, cz.count, channels);
    const auto row_len = static_cast<size_t>(cx.count) * channels;
    for (int j = 0; j < cz.count; ++j) {
        // Channels of one sample lie side by side, so a clipped row is contiguous and can be
        // copied in one go.
        const size_t src = (static_cast<size_t>(cz.first + j) * resolution + cx.first) * channels;
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(src), row_len,
                    block.values.begin() + static_cast<std::ptrdiff_t>(j * row_len));
    }
    return block;
}

// The grid rect a block write covers (empty when none).
GridRect written_rect(int x0, int z0, const SampleBlock& block, int resolution) {
    const AxisClip cx = clip_axis(x0, block.width, resolution), cz = clip_axis(z0, block.height, resolution);
    if (cx.count == 0 || cz.count == 0) return {};
    return {cx.first, cz.first, cx.first + cx.count, cz.first + cz.count};
}

// Returns whether any sample landed inside the grid.
bool write_block(GridView grid, int x0, int z0, const SampleBlock& block) {
    // Checked before any sample is written, so a mismatched block throws with the grid unchanged
    // and the row copies below cannot read past its values.
    if (block.values.size() != static_cast<size_t>(block.width) * block.height * block.channels)
        throw std::invalid_argument("height field: block values do not match its width, height and channels");
    const AxisClip cx = clip_axis(x0, block.width, grid.resolution);
    const AxisClip cz = clip_axis(z0, block.height, grid.resolution);
    if (cx.count == 0 || cz.count == 0) return false;
    const auto ch = static_cast<size_t>(grid.channels);
    for (int j = 0; j < cz.count; ++j) {
        // The source row steps by the block's full width, not the clipped count, because columns
        // outside the grid are still present in the block.
        const size_t src = (static_cast<size_t>(cz.offset + j) * block.width + cx.offset) * ch;
        const size_t dst = (static_cast<size_t>(cz.first + j) * grid.resolution + cx.first) * ch;
        for (size_t k = 0; k < static_cast<size_t>(cx.count) * ch; ++k)
            grid.values[dst + k] = clamp01_or_zero(block.values[src + k]);
    }
    return true;
}

// Positive extents matter beyond this check: grid_point divides by them, and the normals divide by
// distances derived from them.
void check_size(Vec3 size) {
    const bool ok = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x > 0 &&
                    size.y > 0 && size.z > 0;
    if (!ok) throw std::invalid_argument("height field: size must be finite and positive on every axis");
}

// For a surface y = h(x, z) the upward normal is (-dh/dx, 1, -dh/dz). The fixed 1 keeps the length
// above zero. A slope of 1 along x alone gives about (-0.707, 0.707, 0).
Vec3 normal_from_slopes(float dhdx, float dhdz) { return glm::normalize(Vec3(-dhdx, 1.0f, -dhdz)); }

}  // namespace

// Negative sizes become 0 and the channel count is at least 1. The values are sized from the
// clamped members, which therefore have to be declared ahead of them.
SampleBlock::SampleBlock(int w, int h, int c, float fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), channels(std::max(c, 1)),
      values(static_cast<size_t>(width) * height * channels, fill) {}

// Row by row with channels interleaved: in a block 4 wide with 3 channels, x 2, z 1, c 1 is (1 * 4
// + 2) * 3 + 1 = 19.
size_t SampleBlock::index(int x, int z, int c) const {
    if (x < 0 || z < 0 || c < 0 || x >= width || z >= height || c >= channels)
        throw std::out_of_range("SampleBlock::at outside the block");
    return (static_cast<size_t>(z) * width + x) * channels + c;
}

float& SampleBlock::at(int x, int z, int c) { return values[index(x, z, c)]; }
float SampleBlock::at(int x, int z, int c) const { return values[index(x, z, c)]; }

HeightField::HeightField(int resolution, Vec3 size, Vec3 position) {
    check_size(size);
    size_ = size;
    set_resolution(resolution);
    set_position(position);
    // Has to follow set_resolution, as it reads resolution_. It starts with one weight sample per
    // height cell, capped at 512 a side, and a single layer.
    set_alphamap_layout(std::clamp(resolution_ - 1, 1, 512), 1);
}

// Flattens the terrain: old heights are discarded, not resampled. The alphamaps keep their own
// resolution and contents.
void HeightField::set_resolution(int resolution) {
    if (resolution < kMinResolution || resolution > kMaxResolution)
        throw std::invalid_argument("height field: resolution " + std::to_string(resolution) +
                                    " outside [2, 4097]");
    resolution_ = resolution;
    heights_.assign(static_cast<size_t>(resolution) * resolution, 0.0f);
    changed_whole();
}

void HeightField::set_size(Vec3 size) {
    check_size(size);
    size_ = size;
    changed_whole();
}

void HeightField::set_position(Vec3 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        throw std::invalid_argument("height field: position must be finite");
    position_ = position;
    // Only the version rises, with no edit logged, since heights, weights and local mesh vertices
    // do not depend on the position. changes_since therefore reports no rectangle for a move.
    ++version_;
}

// Grows this rectangle to the bounding box of both, which may cover samples neither had. Empty
// rectangles are skipped so that their coordinates do not stretch the result.
void GridRect::add(const GridRect& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    z0 = std::min(z0, other.z0);
    x1 = std::max(x1, other.x1);
    z1 = std::max(z1, other.z1);
}

// The log can be emptied because a reader older than whole_version_ is told to redo everything,
// and a newer one needs only edits made after this point.
void HeightField::changed_whole() {
    whole_version_ = ++version_;
    edit_count_ = 0;
    next_edit_ = 0;
}

// The log is a ring: once full, next_edit_ points at the oldest entry, whose version is saved
// before it is overwritten. If version 11 is dropped, a reader at 11 has already seen that edit
// and still gets exact rectangles, while one at 10 must redo the whole field.
void HeightField::log_edit(bool heights, const GridRect& rect) {
    ++version_;
    if (edit_count_ == kEditLog) dropped_version_ = edits_[static_cast<size_t>(next_edit_)].version;
    else ++edit_count_;
    edits_[static_cast<size_t>(next_edit_)] = Edit{version_, heights, rect};
    next_edit_ = (next_edit_ + 1) % kEditLog;
}

FieldChanges HeightField::changes_since(uint32_t version) const {
    FieldChanges c;
    if (version < whole_version_ || version < dropped_version_) {
        c.whole = true;
        return c;
    }
    for (int i = 0; i < edit_count_; ++i) {
        const Edit& e = edits_[static_cast<size_t>(i)];
        // Heights and alphamaps are merged apart because their rectangles count samples of
        // different grids.
        if (e.version > version) (e.heights ? c.heights : c.alphamaps).add(e.rect);
    }
    return c;
}

Mat4 HeightField::local_to_world() const { return glm::translate(Mat4(1.0f), position_); }

// Gives the stored 0 to 1 value, not scaled by size_.y. Indices outside the grid read the nearest
// edge sample.
float HeightField::height_at(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * resolution_ + x];
}

SampleBlock HeightField::get_heights(int x0, int z0, int width, int height) const {
    return read_block(heights_, resolution_, 1, x0, z0, width, height);
}

void HeightField::set_heights(int x0, int z0, const SampleBlock& block) {
    if (block.channels != 1) throw std::invalid_argument("height field: a height block has one channel");
    // A block wholly outside the grid logs nothing and leaves the version alone.
    if (write_block({heights_, resolution_, 1}, x0, z0, block))
        log_edit(true, written_rect(x0, z0, block, resolution_));
}

// Returns fractional grid coordinates, with z in the result's y. With resolution 5, origin 10 and
// extent 8, world 13 gives 3 / 8 * 4 = 1.5. NaN maps to 0 because sample_height casts the result
// to int, which is undefined for NaN.
Vec2 HeightField::grid_point(float world_x, float world_z) const {
    const float cells = static_cast<float>(resolution_ - 1);
    auto axis = [cells](float world, float origin, float extent) {
        const float t = (world - origin) / extent * cells;
        return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, cells);
    };
    return {axis(world_x, position_.x, size_.x), axis(world_z, position_.z, size_.z)};
}

// Bilinear height measured from the field's base; position_.y is not added. On the far edge the
// last cell is used with a fraction of 1: at resolution 5, g.x = 4 gives x 3 and fx 1, which is
// exactly column 4.
float HeightField::sample_height(float world_x, float world_z) const {
    const Vec2 g = grid_point(world_x, world_z);
    // g is clamped to [0, resolution - 1], so the casts and the +1 neighbours stay in range.
    const int x = std::min(static_cast<int>(g.x), resolution_ - 2);
    const int z = std::min(static_cast<int>(g.y), resolution_ - 2);
    const float fx = g.x - static_cast<float>(x), fz = g.y - static_cast<float>(z);
    const float near_row = glm::mix(height_at(x, z), height_at(x + 1, z), fx);
    const float far_row = glm::mix(height_at(x, z + 1), height_at(x + 1, z + 1), fx);
    return glm::mix(near_row, far_row, fz) * size_.y;
}

Vec3 HeightField::normal_at(float world_x, float world_z) const {
    const float cells = static_cast<float>(resolution_ - 1);
    const float dx = size_.x / cells, dz = size_.z / cells;
    const float dhdx = (sample_height(world_x + dx, world_z) - sample_height(world_x - dx, world_z)) / (2 * dx);
    const float dhdz = (sample_height(world_x, world_z + dz) - sample_height(world_x, world_z - dz)) / (2 * dz);
    return normal_from_slopes(dhdx, dhdz);
}

// Reads the samples one step away on each side, so a height edit also alters normals one sample
// beyond its rectangle. With resolution 5 and size_.x 8, run_x is 4 inside and 2 at an edge; the
// minimum resolution of 2 keeps it above zero.
Vec3 HeightField::grid_normal(int x, int z) const {
    const float cells = static_cast<float>(resolution_ - 1);
    // Central differences inside, one-sided at the edges.
    const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, resolution_ - 1);
    const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, resolution_ - 1);
    const float run_x = static_cast<float>(x1 - x0) * size_.x / cells;
    const float run_z = static_cast<float>(z1 - z0) * size_.z / cells;
    const float dhdx = (height_at(x1, z) - height_at(x0, z)) * size_.y / run_x;
    const float dhdz = (height_at(x, z1) - height_at(x, z0)) * size_.y / run_z;
    return normal_from_slopes(dhdx, dhdz);
}

void HeightField::set_alphamap_layout(int resolution, int layers) {
    if (resolution < 1 || resolution > 4096 || layers < 1 || layers > kMaxLayers)
        throw std::invalid_argument("height field: alphamap resolution must be in [1, 4096] and layers in [1, 32]");
    alphamap_resolution_ = resolution;
    layers_ = layers;
    alphamaps_.assign(static_cast<size_t>(resolution) * resolution * layers, 0.0f);
    // Each sample starts with full weight on layer 0. Later writes clamp every weight separately
    // and do not rescale a sample's layers to sum to 1.
    for (size_t i = 0; i < alphamaps_.size(); i += static_cast<size_t>(layers)) alphamaps_[i] = 1.0f;
    changed_whole();
}

SampleBlock HeightField::get_alphamaps(int x0, int z0, int width, int height) const {
    return read_block(alphamaps_, alphamap_resolution_, layers_, x0, z0, width, height);
}

void HeightField::set_alphamaps(int x0, int z0, const SampleBlock& block) {
    if (block.channels != layers_)
        throw std::invalid_argument("height field: alphamap block has " + std::to_string(block.channels) +
                                    " layers, the field " + std::to_string(layers_));
    if (write_block({alphamaps_, alphamap_resolution_, layers_}, x0, z0, block))
        log_edit(false, written_rect(x0, z0, block, alphamap_resolution_));
}

void HeightField::build_mesh(Mesh& mesh) const { build_patch(mesh, {0, 0, resolution_, resolution_}, true); }

void HeightField::build_patch(Mesh& mesh, const GridRect& rect, bool with_triangles) const {
    // The rectangle is half-open and counts samples, so n cells need n + 1 samples. After clamping
    // at least one sample remains: at resolution 5, the range 10 to 10 becomes 4 to 5.
    const int x0 = std::clamp(rect.x0, 0, resolution_ - 1), x1 = std::clamp(rect.x1, x0 + 1, resolution_);
    const int z0 = std::clamp(rect.z0, 0, resolution_ - 1), z1 = std::clamp(rect.z1, z0 + 1, resolution_);
    const int w = x1 - x0, h = z1 - z0;
    const float cells = static_cast<float>(resolution_ - 1);
    const auto count = static_cast<size_t>(w) * h;
    mesh.vertices.resize(count);
    mesh.normals.resize(count);
    mesh.uvs.resize(count);
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(z) * w + x;
            // Texture coordinates and vertices are relative to the whole field, not the patch, so
            // samples shared by adjoining patches get identical values.
            const Vec2 uv(static_cast<float>(x0 + x) / cells, static_cast<float>(z0 + z) / cells);
            mesh.vertices[i] = Vec3(uv.x * size_.x, height_at(x0 + x, z0 + z) * size_.y, uv.y * size_.z);
            mesh.normals[i] = grid_normal(x0 + x, z0 + z);
            mesh.uvs[i] = uv;
        }
    }
    // Without this step the mesh keeps its index list, which must then already match a grid w
    // samples wide and h deep.
    if (with_triangles) {
        // Two triangles a cell, clockwise seen from above.
        mesh.triangles.clear();
        mesh.triangles.reserve(static_cast<size_t>(std::max(w - 1, 0)) * std::max(h - 1, 0) * 6);
        const auto stride = static_cast<uint32_t>(w);
        for (uint32_t z = 0; z + 1 < static_cast<uint32_t>(h); ++z) {
            for (uint32_t x = 0; x + 1 < stride; ++x) {
                // With w = 3, the cell at x 1, z 0 has corners 1, 2, 4 and 5, giving triangles 1,
                // 4, 5 and 1, 5, 2.
                const uint32_t i00 = z * stride + x, i10 = i00 + 1, i01 = i00 + stride, i11 = i01 + 1;
                mesh.triangles.insert(mesh.triangles.end(), {i00, i01, i11, i00, i11, i10});
            }
        }
    }
    mesh.recalculate_bounds();
    mesh.changed();
}

// Rewrites only the vertices and normals of `samples` that fall inside the patch. To keep normals
// right, `samples` should reach one sample beyond the edited heights.
void HeightField::refresh_patch(Mesh& mesh, const GridRect& rect, const GridRect& samples) const {
    // Has to clamp exactly as build_patch does, or the vertex indices below would not match the
    // mesh it laid out.
    const int x0 = std::clamp(rect.x0, 0, resolution_ - 1), x1 = std::clamp(rect.x1, x0 + 1, resolution_);
    const int z0 = std::clamp(rect.z0, 0, resolution_ - 1), z1 = std::clamp(rect.z1, z0 + 1, resolution_);
    const int w = x1 - x0;
    if (mesh.vertices.size() != static_cast<size_t>(w) * static_cast<size_t>(z1 - z0) ||
        mesh.normals.size() != mesh.vertices.size())
        return build_patch(mesh, rect, false);
    const float cells = static_cast<float>(resolution_ - 1);
    for (int z = std::max(samples.z0, z0); z < std::min(samples.z1, z1); ++z)
        for (int x = std::max(samples.x0, x0); x < std::min(samples.x1, x1); ++x) {
            const size_t i = static_cast<size_t>(z - z0) * static_cast<size_t>(w) + static_cast<size_t>(x - x0);
            const Vec3 v(static_cast<float>(x) / cells * size_.x, height_at(x, z) * size_.y,
                         static_cast<float>(z) / cells * size_.z);
            mesh.vertices[i] = v;
            mesh.normals[i] = grid_normal(x, z);
            // Bounds are only extended here, so lowering a peak can leave them larger than the
            // patch until build_patch recalculates them.
            mesh.bounds.encapsulate(v);
        }
    mesh.changed();
}

}  // namespace engine
