#pragma once
// A terrain in a scene: owns its height field, made from the heights listed in the file
// or from a generator recipe, with its corner at the object's position. A TerrainCollider
// on the same object follows its edits; mesh() is the surface for drawing. Edits live as
// long as the component, so a scene load brings the authored terrain back.
#include <memory>
#include <vector>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/terrain/height_field.h"

namespace engine {

enum class TerrainGenerator { Flat, Hills };

class Terrain : public Component {
public:
    Vec3 size{100.0f, 30.0f, 100.0f};
    int resolution = 33;
    std::vector<float> heights;  // [z][x], resolution * resolution values 0..1; empty: the generator
    TerrainGenerator generator = TerrainGenerator::Flat;
    int seed = 0;
    float amplitude = 0.5f;   // hills: the highest point, 0..1 of size.y
    float frequency = 3.0f;   // hills: waves across the field

    // Made from the fields on first use; bad fields are logged and give a flat field.
    HeightField& terrain_data();
    const HeightField& terrain_data() const;
    // Height above the terrain's position at a world point (edges clamp).
    float sample_height(Vec3 world_position) const;
    // The surface in the terrain's local space (see HeightField::build_mesh), rebuilt after edits.
    const Mesh& mesh() const;

    static void describe(Describe<Terrain>& d);

private:
    void build() const;
    mutable std::unique_ptr<HeightField> field_;
    mutable Mesh mesh_;
    mutable uint32_t mesh_version_ = 0;
    mutable bool mesh_built_ = false;
};

}  // namespace engine
