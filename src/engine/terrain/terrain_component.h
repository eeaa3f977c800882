#pragma once
// A terrain in a scene: owns its height field, made from the heights listed in the file
// or from a generator recipe, with its corner at the object's position. A TerrainCollider
// on the same object follows its edits; mesh() is the whole surface (navigation reads it),
// surface() the drawn one in chunks. Edits live as long as the component, so a scene load
// brings the authored terrain back.
#include <memory>
#include <vector>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/terrain/height_field.h"
#include "engine/terrain/terrain_surface.h"

namespace engine {

enum class TerrainGenerator { Flat, Hills };

class Terrain : public Component {
public:
    Vec3 size{100.0f, 30.0f, 100.0f};
    int resolution = 33;
    std::vector<float> heights;  // [z][x], resolution * resolution values 0..1; empty: the generator
    // Samples each listed cell is cut into a side: the field has (resolution - 1) x refine + 1
    // samples a side, bilinear between the listed heights (the same ground, finer to dig).
    int refine = 1;
    static constexpr int kMaxRefine = 16;
    TerrainGenerator generator = TerrainGenerator::Flat;
    int seed = 0;
    float amplitude = 0.5f;   // hills: the highest point, 0..1 of size.y
    float frequency = 3.0f;   // hills: waves across the field
    // Colour of each texture layer, mixed by the layers' weights; layers past the list take
    // TerrainSurface::default_layer_colors() (1 is scorched earth).
    std::vector<Color> layer_colors;
    bool cast_shadows = true;  // at the quality levels that have sun shadows

    // Made from the fields on first use; bad fields are logged and give a flat field.
    HeightField& terrain_data();
    const HeightField& terrain_data() const;
    // Height above the terrain's position at a world point (edges clamp).
    float sample_height(Vec3 world_position) const;
    // The surface in the terrain's local space (see HeightField::build_mesh), rebuilt after edits.
    const Mesh& mesh() const;
    // The drawn surface, brought up to date with the field's edits; made on first call
    // with meshes from `make`.
    const TerrainSurface& surface(const TerrainSurface::MeshMaker& make) const;

    static void describe(Describe<Terrain>& d);

private:
    void build() const;
    mutable std::unique_ptr<HeightField> field_;
    mutable Mesh mesh_;
    mutable uint32_t mesh_version_ = 0;
    mutable bool mesh_built_ = false;
    mutable std::unique_ptr<TerrainSurface> surface_;
};

}  // namespace engine
