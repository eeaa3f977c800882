#pragma once
// Terrain data: a square grid of heights and the texture-layer weights painted over it.
// Edits live only in memory, for as long as the owner keeps the field.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math_types.h"
#include "engine/mesh.h"

namespace engine {

// A rectangle of grid samples, row-major [z][x][channel].
struct SampleBlock {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<float> values;

    SampleBlock() = default;
    // Negative sizes count as 0; channels are at least 1.
    SampleBlock(int width, int height, int channels = 1, float fill = 0.0f);
    // Throws std::out_of_range outside the block.
    float& at(int x, int z, int channel = 0);
    float at(int x, int z, int channel = 0) const;

private:
    size_t index(int x, int z, int channel) const;
};

// Grid samples x in [x0, x1), z in [z0, z1).
struct GridRect {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool empty() const { return x1 <= x0 || z1 <= z0; }
    void add(const GridRect& other);  // grows to cover `other` too
};

// What changed since a version: the whole field (its layout, size or resolution), or
// the height samples and alphamap texels that edits touched (empty rects: none).
struct FieldChanges {
    bool whole = false;
    GridRect heights;
    GridRect alphamaps;
};

class HeightField {
public:
    static constexpr int kMinResolution = 2;
    static constexpr int kMaxResolution = 4097;
    static constexpr int kMaxLayers = 32;

    // size: x and z are the ground extent, y the height of a sample at 1. Throws
    // std::invalid_argument on a resolution outside [2, 4097] or a size that is not positive.
    explicit HeightField(int resolution = 33, Vec3 size = Vec3(100, 30, 100), Vec3 position = Vec3(0.0f));

    int resolution() const { return resolution_; }  // samples a side
    // Changes the grid and flattens it to 0.
    void set_resolution(int resolution);
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    Vec3 position() const { return position_; }  // world corner of sample (0, 0)
    void set_position(Vec3 position);
    Mat4 local_to_world() const;  // places build_mesh() output in the world

    // Raised by every edit, so the collider and the drawn mesh know to rebuild.
    uint32_t version() const { return version_; }
    // The edits made after `version` (a moved position changes no sample and is not one).
    // Only the latest kEditLog edits are told apart; anything older reads as whole.
    static constexpr int kEditLog = 32;
    FieldChanges changes_since(uint32_t version) const;

    // All samples, row-major [z][x], 0..1. The storage moves only when the resolution changes.
    std::span<const float> heights() const { return heights_; }
    float height_at(int x, int z) const;  // coordinates clamped to the grid

    // Blocks are clipped to the grid, starts below 0 included: get returns only the part
    // inside (its width and height say how much, starting at max(x0, 0), max(z0, 0)); set
    // writes sample (i, j) of the block to (x0 + i, z0 + j) wherever that is inside.
    // Written values are clamped to 0..1 (NaN reads 0).
    SampleBlock get_heights(int x0, int z0, int width, int height) const;
    void set_heights(int x0, int z0, const SampleBlock& block);

    // Bilinear height above position().y at a world point; points outside clamp to the edge.
    float sample_height(float world_x, float world_z) const;
    float world_height(float world_x, float world_z) const { return position_.y + sample_height(world_x, world_z); }
    // Unit surface normal at a world point.
    Vec3 normal_at(float world_x, float world_z) const;

    // Texture-layer weights on their own square grid, [z][x][layer], 0..1. A new layout puts
    // all weight on layer 0; a new field starts with one layer at resolution - 1 (at most 512). Throws std::invalid_argument on a resolution outside
    // [1, 4096] or a layer count outside [1, 32].
    int alphamap_resolution() const { return alphamap_resolution_; }
    int layers() const { return layers_; }
    void set_alphamap_layout(int resolution, int layers);
    // Clipped like the height blocks; set throws std::invalid_argument when the block's
    // channel count differs from layers().
    SampleBlock get_alphamaps(int x0, int z0, int width, int height) const;
    void set_alphamaps(int x0, int z0, const SampleBlock& block);

    // The drawable surface in local space (0..size): a vertex per sample, uvs 0..1 over the field.
    void build_mesh(Mesh& mesh) const;
    // The same for the cells of `cells` (sample rect, clipped to the grid): vertices,
    // normals and uvs always; triangles only when `with_triangles` (they depend on the
    // rect's size alone, so a re-shaped patch keeps them).
    void build_patch(Mesh& mesh, const GridRect& cells, bool with_triangles) const;
    // In a patch built over `cells`, rewrites only the vertices and normals of `samples`;
    // the bounds grow to take them in and never shrink (loose, still safe to cull by).
    // A mesh not of the patch's size is built afresh.
    void refresh_patch(Mesh& mesh, const GridRect& cells, const GridRect& samples) const;
    // Unit normal at a sample, from its neighbours (one-sided at the edges).
    Vec3 grid_normal(int x, int z) const;

private:
    // Sample coordinates of a world point, clamped to the grid (NaN reads as the corner).
    Vec2 grid_point(float world_x, float world_z) const;
    void changed_whole();
    void log_edit(bool heights, const GridRect& rect);

    struct Edit {
        uint32_t version = 0;
        bool heights = true;  // else alphamap texels
        GridRect rect;
    };

    int resolution_ = 0;
    Vec3 size_{1.0f};
    Vec3 position_{0.0f};
    std::vector<float> heights_;
    int alphamap_resolution_ = 0;
    int layers_ = 0;
    std::vector<float> alphamaps_;
    uint32_t version_ = 0;
    uint32_t whole_version_ = 0;    // the last change of the whole field
    uint32_t dropped_version_ = 0;  // the newest edit pushed out of the log
    std::array<Edit, kEditLog> edits_{};
    int edit_count_ = 0, next_edit_ = 0;
};

}  // namespace engine
