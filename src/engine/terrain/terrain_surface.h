#pragma once
// The drawn side of a terrain: its surface cut into square chunks, each its own mesh (culled
// and uploaded on its own), and a tint texture mixed from the texture layers' weights, drawn
// Lit so it takes the sun, shadows and fog like every other mesh. update() rebuilds only the
// chunks and tint texels that the edits since its last call touched.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/terrain/height_field.h"

namespace engine {

class TerrainSurface {
public:
    static constexpr int kChunkCells = 32;     // cells along a chunk's side
    static constexpr int kMaxTintSize = 1024;  // texels along the tint's side
    // Makes the chunks' meshes (the world's render assets, so the renderer hears of their end).
    using MeshMaker = std::function<std::shared_ptr<Mesh>()>;
    // Layer colours when the terrain names fewer: 0 earth, 1 scorched, 2 sand, 3 rock, 4 asphalt.
    static std::span<const Color> default_layer_colors();

    explicit TerrainSurface(MeshMaker make);

    // Brings the chunks and the tint up to date with the field; `layer_colors[i]` tints layer i.
    void update(const HeightField& field, std::span<const Color> layer_colors);

    const std::vector<std::shared_ptr<Mesh>>& chunks() const { return chunks_; }
    // Far chunks are drawn coarser: every 2nd, then every 4th sample, each with a skirt
    // hanging below its edges so no gap opens against a finer neighbour. Chunk i as seen
    // from `eye` (in the terrain's space): full detail within `full_cells` cells of it,
    // every 2nd sample within 2.5 times that, every 4th beyond.
    static constexpr int kCoarseLevels = 2;
    const Mesh& drawn_chunk(size_t i, Vec3 eye, float full_cells) const;
    const render::Material& material() const { return material_; }
    // Chunks the last update rebuilt, and whether it redrew any tint texel.
    int rebuilt_chunks() const { return rebuilt_chunks_; }
    bool retinted() const { return retinted_; }

private:
    void rebuild_all(const HeightField& field);
    void rebuild_chunks(const HeightField& field, const GridRect& samples);
    // Chunk (cx, cz) built anew, or only its `touched` samples refreshed; its coarse meshes anew.
    void build_chunk(const HeightField& field, int cx, int cz, const GridRect* touched);
    void tint(const HeightField& field, int tx0, int tz0, int tx1, int tz1);
    Color layer_color(int layer) const;

    MeshMaker make_;
    std::vector<std::shared_ptr<Mesh>> chunks_;
    std::vector<std::shared_ptr<Mesh>> coarse_[kCoarseLevels];  // by chunk, as chunks_
    float cell_size_ = 1.0f;  // metres across a cell
    int chunks_x_ = 0;  // chunks a side
    std::shared_ptr<render::Texture> tint_;
    render::Material material_;
    std::vector<Color> colors_;  // the layer colours the tint was drawn with
    std::vector<float> weights_;  // one texel's layer weights, reused
    uint32_t seen_version_ = 0;
    bool built_ = false;
    int rebuilt_chunks_ = 0;
    bool retinted_ = false;
};

}  // namespace engine
