// The drawn terrain: chunks that follow the field's edits, rebuilding only what an edit
// touched, and a tint mixed from the texture layers' weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/terrain/terrain_surface.h"

namespace engine {
namespace {

// A 97 x 97 field: 96 cells, three chunks a side.
struct Surface {
    HeightField field{97, Vec3(96, 10, 96)};
    TerrainSurface surface{nullptr};
    std::vector<uint32_t> versions() const {
        std::vector<uint32_t> v;
        for (const auto& c : surface.chunks()) v.push_back(c->version);
        return v;
    }
    // Indices (z * 3 + x) of the chunks whose mesh changed since `before`.
    std::vector<int> changed(const std::vector<uint32_t>& before) const {
        std::vector<int> out;
        for (size_t i = 0; i < before.size(); ++i)
            if (surface.chunks()[i]->version != before[i]) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST(TerrainSurface, ChunksCoverTheFieldAndCarryItsHeights) {
    Surface s;
    s.field.set_heights(48, 48, SampleBlock(1, 1, 1, 1.0f));
    s.surface.update(s.field, {});
    ASSERT_EQ(s.surface.chunks().size(), 9u);
    // The centre chunk holds samples 32..64 both ways: 33 x 33 vertices, its peak at (48, 48).
    const Mesh& centre = *s.surface.chunks()[4];
    ASSERT_EQ(centre.vertices.size(), 33u * 33u);
    EXPECT_EQ(centre.triangles.size(), 32u * 32u * 6u);
    const Vec3 peak = centre.vertices[16 * 33 + 16];
    EXPECT_FLOAT_EQ(peak.x, 48.0f);
    EXPECT_FLOAT_EQ(peak.z, 48.0f);
    EXPECT_FLOAT_EQ(peak.y, 10.0f);
    // The slope beside the peak faces away from it.
    EXPECT_GT(centre.normals[16 * 33 + 17].x, 0.1f);
    EXPECT_LT(centre.normals[16 * 33 + 15].x, -0.1f);
}

// Far chunks are drawn from fewer samples, with a skirt below their edges, and follow edits.
TEST(TerrainSurface, AFarChunkIsDrawnCoarserWithNoGapAgainstAFinerNeighbour) {
    Surface s;
    for (int z = 0; z < 97; ++z)  // ridges along the seam of chunks 3 and 4 (x = 32)
        for (int x = 0; x < 97; ++x) s.field.set_heights(x, z, SampleBlock(1, 1, 1, z % 2 ? 0.1f : 0.9f));
    s.surface.update(s.field, {});
    const Vec3 at_chunk_3(16, 5, 48);
    const Mesh& near = s.surface.drawn_chunk(3, at_chunk_3, 16);
    EXPECT_EQ(&near, s.surface.chunks()[3].get());
    const Mesh& middle = s.surface.drawn_chunk(4, at_chunk_3 - Vec3(10, 0, 0), 16);  // 26 cells off
    const Mesh& far = s.surface.drawn_chunk(4, at_chunk_3 - Vec3(40, 0, 0), 16);     // 56 cells off
    EXPECT_LT(middle.triangles.size(), near.triangles.size() / 2);
    EXPECT_LT(far.triangles.size(), middle.triangles.size() / 2);
    // Along the seam the finer chunk's edge dips between the coarse samples, below the
    // coarse edge; the coarse chunk's skirt reaches below all of it.
    float lowest = 1e9f;
    for (const Vec3& v : far.vertices)
        if (v.x == 32.0f) lowest = std::min(lowest, v.y);
    for (const Vec3& v : near.vertices)
        if (v.x == 32.0f) {
            EXPECT_GT(v.y, lowest);
        }
    const uint32_t seen = far.version;
    s.field.set_heights(40, 40, SampleBlock(1, 1, 1, 1.0f));
    s.surface.update(s.field, {});
    EXPECT_NE(far.version, seen);
}

TEST(TerrainSurface, AnEditRebuildsOnlyTheChunksItsSamplesAndTheirNormalsReach) {
    struct Case {
        const char* name;
        int x, z;
        std::vector<int> rebuilt;  // chunk indices z * 3 + x
    };
    const Case cases[] = {
        {"inside the centre chunk", 48, 48, {4}},
        {"on the seam of two chunks", 32, 48, {3, 4}},
        {"next to a seam: the neighbour's edge normal moves", 33, 48, {3, 4}},
        {"at a corner of four", 64, 64, {4, 5, 7, 8}},
        {"at the field's corner", 0, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        s.surface.update(s.field, {});
        const auto before = s.versions();
        s.field.set_heights(c.x, c.z, SampleBlock(1, 1, 1, 0.5f));
        s.surface.update(s.field, {});
        EXPECT_EQ(s.changed(before), c.rebuilt);
        EXPECT_EQ(s.surface.rebuilt_chunks(), static_cast<int>(c.rebuilt.size()));
        EXPECT_FALSE(s.surface.retinted());
    }
}

TEST(TerrainSurface, NothingIsRebuiltWithoutAnEditAndALayoutChangeRebuildsEverything) {
    Surface s;
    s.surface.update(s.field, {});
    s.field.set_position(Vec3(5, 1, 5));  // the model matrix moves it, not the vertices
    s.surface.update(s.field, {});
    EXPECT_EQ(s.surface.rebuilt_chunks(), 0);
    s.field.set_size(Vec3(200, 10, 200));
    s.surface.update(s.field, {});
    EXPECT_EQ(s.surface.rebuilt_chunks(), 9);
    EXPECT_FLOAT_EQ(s.surface.chunks()[8]->vertices.back().x, 200.0f);
}

TEST(TerrainSurface, ManyEditsBetweenUpdatesStillReachEveryChunkTheyTouched) {
    Surface s;
    s.surface.update(s.field, {});
    // More edits than the field's log remembers: the surface rebuilds whole.
    for (int i = 0; i < HeightField::kEditLog + 1; ++i) s.field.set_heights(2, 2, SampleBlock(1, 1, 1, 0.1f * (i % 2)));
    s.field.set_heights(90, 90, SampleBlock(1, 1, 1, 1.0f));
    s.surface.update(s.field, {});
    EXPECT_EQ(s.surface.rebuilt_chunks(), 9);
    EXPECT_FLOAT_EQ(s.surface.chunks()[8]->vertices.back().y, 0.0f);
    EXPECT_FLOAT_EQ(s.surface.chunks()[8]->vertices[(90 - 64) * 33 + (90 - 64)].y, 10.0f);
}

TEST(TerrainSurface, TheTintMixesLayerColoursByWeightAndFollowsPainting) {
    HeightField field(33, Vec3(32, 5, 32));
    field.set_alphamap_layout(32, 2);
    TerrainSurface surface(nullptr);
    const Color earth{0.4f, 0.6f, 0.2f, 1}, scorched{0.1f, 0.1f, 0.1f, 1};
    const std::vector<Color> colors{earth, scorched};
    surface.update(field, colors);
    const render::Texture& tint = *surface.material().texture;
    ASSERT_EQ(tint.width, 32);
    EXPECT_NEAR(tint.pixel(5, 5).g, 0.6f, 0.01f);

    // Scorch the texel at alphamap (3, 4), half and half at (10, 4): texture rows run down
    // while z runs up the field, so z = 4 is row 27.
    SampleBlock paint(1, 1, 2);
    paint.at(0, 0, 0) = 0.0f;
    paint.at(0, 0, 1) = 1.0f;
    field.set_alphamaps(3, 4, paint);
    paint.at(0, 0, 0) = 0.5f;
    paint.at(0, 0, 1) = 0.5f;
    field.set_alphamaps(10, 4, paint);
    const uint32_t before = tint.version;
    surface.update(field, colors);
    EXPECT_EQ(surface.rebuilt_chunks(), 0);
    EXPECT_NE(tint.version, before);
    EXPECT_NEAR(tint.pixel(3, 27).g, 0.1f, 0.01f);
    EXPECT_NEAR(tint.pixel(10, 27).g, 0.35f, 0.01f);
    EXPECT_NEAR(tint.pixel(3, 4).g, 0.6f, 0.01f);  // z = 27 stays earth

    // Layers the terrain gives no colour take the palette: layer 1 is scorched.
    surface.update(field, {});
    EXPECT_NEAR(surface.material().texture->pixel(3, 27).g, TerrainSurface::default_layer_colors()[1].g, 0.01f);
}

}  // namespace
}  // namespace engine
