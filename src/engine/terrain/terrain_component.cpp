/*
 * Makes a terrain's HeightField from its authored values on first use, then keeps the whole mesh
 * and the chunked surface in step with it. Reads go through terrain_data(), which builds the field
 * if there is none and moves its corner to the object; mesh() and surface() then redo what has
 * changed. These const methods fill mutable caches, so concurrent calls need outside locking. Once
 * the field exists, new values for size, resolution, heights or the generator no longer reach it,
 * while layer_colors is read on each surface() call.
 */
#include "engine/terrain/terrain_component.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"

namespace engine {
namespace {

// Smooth rolling hills: a few sine waves with seeded phases and directions, 0..amplitude.
void fill_hills(HeightField& field, int seed, float amplitude, float frequency) {
    // Going through uint32_t keeps a negative seed from being sign-extended: -1 becomes
    // 4294967295. Reordering the draws below changes the hills a seed gives.
    Random random(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    constexpr int kWaves = 4;
    float phase[kWaves][2], scale[kWaves];
    for (int w = 0; w < kWaves; ++w) {
        phase[w][0] = random.range(0.0f, 2.0f * kPi);
        phase[w][1] = random.range(0.0f, 2.0f * kPi);
        scale[w] = random.range(0.6f, 1.4f) * static_cast<float>(w + 1);
    }
    const int n = field.resolution();
    // A non-finite amplitude flattens the field to 0; a non-finite frequency leaves one constant
    // height, since u and v stay 0.
    const float a = clamp01(std::isfinite(amplitude) ? amplitude : 0.0f);
    const float f = std::isfinite(frequency) ? frequency : 0.0f;
    SampleBlock block(n, n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n - 1) * 2.0f * kPi * f;
            const float v = static_cast<float>(z) / static_cast<float>(n - 1) * 2.0f * kPi * f;
            float sum = 0.0f, weight = 0.0f;
            for (int w = 0; w < kWaves; ++w) {
                // Slower waves weigh more. Dividing by the summed weights keeps sum / weight in
                // -1..1, so with a = 0.5 the ends map to heights 0 and 0.5, and 0 maps to 0.25.
                const float k = 1.0f / scale[w];
                sum += k * std::sin(u * scale[w] + phase[w][0]) * std::cos(v * scale[w] + phase[w][1]);
                weight += k;
            }
            block.at(x, z) = a * (0.5f + 0.5f * sum / weight);
        }
    field.set_heights(0, 0, block);
}

// The listed grid cut `cuts` times a cell: each new sample on the bilinear surface of its cell.
void refine_bilinear(const std::vector<float>& listed, int n, int cuts, SampleBlock& out) {
    const float step = 1.0f / static_cast<float>(cuts);
    for (int z = 0; z < out.height; ++z) {
        // The last sample starts no cell, so it counts as the end of the one before. With n = 3
        // and cuts = 4, z = 8 gives 2, held to j = 1 with fz = 1. Needs n >= 2.
        const int j = std::min(z / cuts, n - 2);
        const float fz = static_cast<float>(z - j * cuts) * step;
        for (int x = 0; x < out.width; ++x) {
            const int i = std::min(x / cuts, n - 2);
            const float fx = static_cast<float>(x - i * cuts) * step;
            const size_t k = static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i);
            const float a = listed[k], b = listed[k + 1], c = listed[k + static_cast<size_t>(n)],
                        d = listed[k + static_cast<size_t>(n) + 1];
            const float near = a + (b - a) * fx, far = c + (d - c) * fx;
            out.at(x, z) = near + (far - near) * fz;
        }
    }
}

}  // namespace

void Terrain::build() const {
    int cuts = refine;
    if (cuts < 1 || cuts > kMaxRefine || resolution < 2) {
        // With refine 1 a resolution below 2 is not logged here: the HeightField constructor
        // rejects it and the catch below reports it.
        if (cuts != 1)
            log_once("terrain.refine", LogLevel::Error,
                     "Terrain '" + name() + "': refine must be 1 to " + std::to_string(kMaxRefine) + " with at least 2 "
                     "samples a side, got " + std::to_string(refine) + "; using 1");
        cuts = 1;
    }
    const int listed = resolution;
    try {
        field_ = std::make_unique<HeightField>(cuts == 1 ? listed : (listed - 1) * cuts + 1, size,
                                               transform().position());
    } catch (const std::invalid_argument& e) {
        log_once("terrain.fields", LogLevel::Error, "Terrain '" + name() + "': " + e.what() + "; using the defaults");
        field_ = std::make_unique<HeightField>(33, Vec3(100, 30, 100),
                                               transform().position());
        // Any listed heights are now measured against the fallback grid, 33 * 33 = 1089 values,
        // and no longer against the authored resolution.
        cuts = 1;
    }
    const int n = field_->resolution();
    if (!heights.empty()) {
        const int expected = cuts == 1 ? n : listed;
        if (heights.size() != static_cast<size_t>(expected) * static_cast<size_t>(expected)) {
            log_once("terrain.heights", LogLevel::Error,
                     "Terrain '" + name() + "': heights holds " + std::to_string(heights.size()) + " values, " +
                         std::to_string(expected * expected) + " expected; left flat");
            return;
        }
        SampleBlock block(n, n);
        if (cuts == 1) block.values = heights;
        else refine_bilinear(heights, listed, cuts, block);
        field_->set_heights(0, 0, block);
    } else if (generator == TerrainGenerator::Hills) {
        fill_hills(*field_, seed, amplitude, frequency);
    }
}

// The cast is valid because this overload runs on a non-const Terrain and field_ points to a
// non-const HeightField.
HeightField& Terrain::terrain_data() { return const_cast<HeightField&>(std::as_const(*this).terrain_data()); }

const HeightField& Terrain::terrain_data() const {
    if (!field_) build();
    // The field's corner follows the object; a move counts as an edit, so it is checked first.
    const Vec3 p = transform().position();
    // A terrain at rest skips the call and so records no edit; a non-finite position leaves the
    // field at its last corner.
    if (p != field_->position() && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        field_->set_position(p);
    return *field_;
}

float Terrain::sample_height(Vec3 world_position) const {
    return terrain_data().sample_height(world_position.x, world_position.z);
}

const Mesh& Terrain::mesh() const {
    const HeightField& f = terrain_data();
    // The flag is needed because mesh_version_ starts at 0, as the field's own count does, so
    // equal versions alone don't prove a mesh was built.
    if (!mesh_built_ || mesh_version_ != f.version()) {
        f.build_mesh(mesh_);
        mesh_version_ = f.version();
        mesh_built_ = true;
    }
    return mesh_;
}

const TerrainSurface& Terrain::surface(const TerrainSurface::MeshMaker& make) const {
    const HeightField& f = terrain_data();
    // `make` counts only on the first call; later calls keep the surface made with the first one.
    if (!surface_) surface_ = std::make_unique<TerrainSurface>(make);
    surface_->update(f, layer_colors);
    return *surface_;
}

void Terrain::describe(Describe<Terrain>& d) {
    d.field("size", &Terrain::size)
        .field("resolution", &Terrain::resolution)
        .field("heights", &Terrain::heights)
        .field("refine", &Terrain::refine)
        .field("generator", &Terrain::generator)
        .field("seed", &Terrain::seed)
        .field("amplitude", &Terrain::amplitude)
        .field("frequency", &Terrain::frequency)
        .field("layer_colors", &Terrain::layer_colors)
        .field("cast_shadows", &Terrain::cast_shadows);
}

}  // namespace engine
