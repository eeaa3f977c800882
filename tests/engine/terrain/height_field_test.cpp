/*
 * Checks a square grid of height samples and layer weights through its public calls: writing and
 * reading blocks, interpolating heights and normals, counting versions and building a mesh. Each
 * test builds its own field, so none depends on another's edits. Heights are written as fractions
 * from 0 to 1, while sample_height, world_height and the mesh give them multiplied by the field's
 * vertical size. Blocks may hang over the grid's edges, and just the part inside has to take
 * effect.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/terrain/height_field.h"

namespace engine {
namespace {

// One block placement and the part of it expected to land. in_x1 and in_z1 are exclusive: a start
// of -2 with width 4 covers x -2 to 1, so 0 and 1 remain and the range is 0 to 2.
struct ClipCase {
    const char* name;
    int x0, z0, width, height;
    // The written rectangle on a 33 x 33 grid; an empty one when nothing lands inside.
    int in_x0, in_z0, in_x1, in_z1;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

class TerrainClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(TerrainClipTest, BlocksAreClippedToTheGrid) {
    const ClipCase& c = GetParam();
    HeightField field(33);
    const uint32_t before = field.version();
    field.set_heights(c.x0, c.z0, SampleBlock(c.width, c.height, 1, 1.0f));

    // The all-zero rectangle makes this false, and then the write has to leave the version alone,
    // so that a miss does not count as an edit.
    const bool any = c.in_x1 > c.in_x0 && c.in_z1 > c.in_z0;
    EXPECT_EQ(field.version() != before, any);
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x) {
            const bool inside = x >= c.in_x0 && x < c.in_x1 && z >= c.in_z0 && z < c.in_z1;
            ASSERT_EQ(field.height_at(x, z), inside ? 1.0f : 0.0f) << x << ", " << z;
        }

    const SampleBlock read = field.get_heights(c.x0, c.z0, c.width, c.height);
    EXPECT_EQ(read.width, any ? c.in_x1 - c.in_x0 : 0);
    EXPECT_EQ(read.height, any ? c.in_z1 - c.in_z0 : 0);
    for (float v : read.values) EXPECT_EQ(v, 1.0f);
}

// The far-edge case starts at 30 with width 10, so its end of 40 is cut to 33. INT_MAX - 1 + 40
// does not fit in an int, so the clip has to find the end without that overflow; INT_MIN + 40 fits
// but is still negative, so nothing lands.
INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainClipTest,
    ::testing::Values(ClipCase{"inside", 4, 5, 3, 2, 4, 5, 7, 7},
                      ClipCase{"past_the_far_edges", 30, 31, 10, 10, 30, 31, 33, 33},
                      ClipCase{"negative_start", -2, -3, 4, 5, 0, 0, 2, 2},
                      ClipCase{"straddles_every_edge", -1, -1, 35, 35, 0, 0, 33, 33},
                      ClipCase{"wholly_outside", 33, 0, 4, 4, 0, 0, 0, 0},
                      ClipCase{"wholly_negative", -10, -10, 5, 5, 0, 0, 0, 0},
                      ClipCase{"start_near_int_max", INT_MAX - 1, 0, 40, 3, 0, 0, 0, 0},
                      ClipCase{"start_near_int_min", INT_MIN, 0, 40, 3, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(TerrainHeightField, BlockSamplesLandWhereTheyBelong) {
    HeightField field(9);
    SampleBlock block(4, 3);
    // Each sample gets its own value from 0 to 0.55, so a shifted or swapped index shows and
    // clamping changes none. Block (2, 1) is 0.05 * 6 = 0.3 and has to arrive at field (0, 0).
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x) block.at(x, z) = 0.05f * static_cast<float>(x + 4 * z);
    field.set_heights(-2, -1, block);  // sample (i, j) goes to (i - 2, j - 1)
    EXPECT_FLOAT_EQ(field.height_at(0, 0), block.at(2, 1));
    EXPECT_FLOAT_EQ(field.height_at(1, 1), block.at(3, 2));

    const SampleBlock back = field.get_heights(0, 0, 2, 2);
    EXPECT_FLOAT_EQ(back.at(1, 0), block.at(3, 1));
    // Index 2 would still fall within the block's four values, as sample (0, 1), so x has to be
    // checked against the width and not just the flat index.
    EXPECT_THROW(back.at(2, 0), std::out_of_range);

    // Out-of-range values are clamped; NaN reads as 0.
    SampleBlock odd(3, 1);
    odd.values = {2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    field.set_heights(5, 5, odd);
    EXPECT_EQ(field.height_at(5, 5), 1.0f);
    EXPECT_EQ(field.height_at(6, 5), 0.0f);
    EXPECT_EQ(field.height_at(7, 5), 0.0f);

    SampleBlock inconsistent(2, 2);
    inconsistent.values.pop_back();
    EXPECT_THROW(field.set_heights(0, 0, inconsistent), std::invalid_argument);
}

TEST(TerrainHeightField, SampleHeightMatchesSetHeightsAndInterpolates) {
    // 5 samples a side over 40 x 40 m: a sample every 10 m, heights up to 20 m.
    HeightField field(5, Vec3(40, 20, 40), Vec3(100, 7, -50));
    SampleBlock block(2, 2);
    block.values = {0.0f, 0.5f, 0.25f, 1.0f};  // samples (1,1), (2,1), (1,2), (2,2)
    field.set_heights(1, 1, block);

    // Takes grid coordinates and turns them into world ones: at(2, 1) asks for x 120, z -40, where
    // the stored 0.5 gives 0.5 * 20 = 10 m.
    auto at = [&](float gx, float gz) { return field.sample_height(100 + gx * 10, -50 + gz * 10); };
    EXPECT_FLOAT_EQ(at(2, 1), 10.0f);
    EXPECT_FLOAT_EQ(at(1, 2), 5.0f);
    EXPECT_FLOAT_EQ(at(2, 2), 20.0f);
    EXPECT_FLOAT_EQ(at(1.5f, 1), 5.0f);              // along an edge
    // (0 + 0.5 + 0.25 + 1) / 4 = 0.4375, times 20 m. Two flat triangles would give 10 or 7.5 here,
    // so this pins bilinear blending.
    EXPECT_FLOAT_EQ(at(1.5f, 1.5f), 8.75f);          // the mean of the four corners
    EXPECT_FLOAT_EQ(at(2.0f, 1.25f), 12.5f);
    EXPECT_FLOAT_EQ(field.world_height(120, -30), 27.0f);

    // Outside clamps to the edge; non-finite points stay in the grid.
    EXPECT_FLOAT_EQ(field.sample_height(-1e30f, -50), field.sample_height(100, -50));
    EXPECT_FLOAT_EQ(field.sample_height(1e30f, 1e30f), at(4, 4));
    // Converting a NaN or infinite float to an int is undefined, so such coordinates have to be
    // dealt with before they become an index.
    EXPECT_TRUE(std::isfinite(field.sample_height(std::numeric_limits<float>::quiet_NaN(), INFINITY)));
}

TEST(TerrainHeightField, NormalFollowsTheSlope) {
    // Rising 10 m over 10 m along x: a 45-degree slope facing -x.
    HeightField field(3, Vec3(20, 20, 20));
    SampleBlock ramp(3, 3);
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) ramp.at(x, z) = 0.5f * static_cast<float>(x);
    field.set_heights(0, 0, ramp);
    const Vec3 n = field.normal_at(10, 10);
    EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
}

TEST(TerrainHeightField, EditsRaiseTheVersionAndReadsDoNot) {
    HeightField field(17);
    uint32_t v = field.version();
    // Tells whether the version moved since the last call and takes the new one as the baseline,
    // so each check covers just the calls made in between.
    auto raised = [&] {
        const bool r = field.version() != v;
        v = field.version();
        return r;
    };
    field.get_heights(0, 0, 4, 4);
    field.get_alphamaps(0, 0, 4, 4);
    field.sample_height(1, 1);
    EXPECT_FALSE(raised());
    field.set_heights(0, 0, SampleBlock(1, 1, 1, 0.5f));
    EXPECT_TRUE(raised());
    field.set_alphamaps(3, 3, SampleBlock(2, 2, 1, 0.0f));
    EXPECT_TRUE(raised());
    field.set_size(Vec3(10, 10, 10));
    EXPECT_TRUE(raised());
    field.set_resolution(33);
    EXPECT_TRUE(raised());
    EXPECT_EQ(field.height_at(0, 0), 0.0f);  // a new resolution starts flat
}

TEST(TerrainHeightField, AlphamapsHoldLayerWeightsAndClipLikeHeights) {
    HeightField field(33);
    field.set_alphamap_layout(8, 3);
    SampleBlock all = field.get_alphamaps(0, 0, 8, 8);
    ASSERT_EQ(all.channels, 3);
    EXPECT_EQ(all.at(7, 7, 0), 1.0f);  // everything starts on the first layer
    EXPECT_EQ(all.at(7, 7, 2), 0.0f);

    SampleBlock paint(3, 3, 3, 0.0f);
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) paint.at(x, z, 2) = 1.0f;
    field.set_alphamaps(6, -1, paint);  // covers x 6..7, z 0..1
    all = field.get_alphamaps(0, 0, 8, 8);
    EXPECT_EQ(all.at(6, 0, 2), 1.0f);
    EXPECT_EQ(all.at(7, 1, 2), 1.0f);
    // The block carries a weight for each of the three layers, so painting replaces the initial 1
    // on layer 0 with 0 instead of leaving it in place.
    EXPECT_EQ(all.at(7, 1, 0), 0.0f);
    EXPECT_EQ(all.at(5, 0, 2), 0.0f);
    EXPECT_EQ(all.at(6, 2, 2), 0.0f);
    EXPECT_EQ(field.get_alphamaps(6, 6, 10, 10).width, 2);

    EXPECT_THROW(field.set_alphamaps(0, 0, SampleBlock(2, 2, 2)), std::invalid_argument);
    EXPECT_THROW(field.set_alphamap_layout(0, 1), std::invalid_argument);
    EXPECT_THROW(field.set_alphamap_layout(8, 33), std::invalid_argument);
}

TEST(TerrainHeightField, RejectsBadLayouts) {
    EXPECT_THROW(HeightField(1), std::invalid_argument);
    EXPECT_THROW(HeightField(4098), std::invalid_argument);
    EXPECT_THROW(HeightField(33, Vec3(0, 1, 1)), std::invalid_argument);
    // Every ordered comparison with NaN is false, so a plain test for a size <= 0 would let this
    // one through.
    EXPECT_THROW(HeightField(33, Vec3(1, std::numeric_limits<float>::quiet_NaN(), 1)), std::invalid_argument);
}

TEST(TerrainHeightField, MeshFollowsTheSamples) {
    HeightField field(5, Vec3(8, 10, 4), Vec3(50, 0, 50));
    field.set_heights(4, 4, SampleBlock(1, 1, 1, 0.3f));
    Mesh mesh;
    field.build_mesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 25u);
    // 5 samples a side make 4 x 4 cells of two triangles each, 96 indices. The raised corner is
    // vertex 4 * 5 + 4 = 24, at 0.3 * 10 = 3 m.
    ASSERT_EQ(mesh.triangles.size(), 4u * 4 * 2 * 3);
    ASSERT_EQ(mesh.uvs.size(), 25u);
    // Local space: the far corner sample is at (size.x, height, size.z).
    EXPECT_FLOAT_EQ(mesh.vertices[24].x, 8.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[24].y, 3.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[24].z, 4.0f);
    EXPECT_EQ(mesh.uvs[24], Vec2(1, 1));
    EXPECT_EQ(mesh.normals[0], Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(mesh.bounds.max().y, 3.0f);
    // Every triangle faces up (clockwise from above), and the world transform adds the corner.
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                   c = mesh.vertices[mesh.triangles[t + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    EXPECT_EQ(Vec3(field.local_to_world() * Vec4(mesh.vertices[0], 1)), Vec3(50, 0, 50));
}

}  // namespace
}  // namespace engine
