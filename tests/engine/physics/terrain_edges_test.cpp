// A terrain collider edited by region keeps the same inner-edge data as one made afresh from
// the edited heights, so contacts near a crater behave as anywhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/collider_shape.h"

namespace engine {
namespace {

struct Edit {
    int x0, z0, x1, z1;
};

// Deterministic rough heights, 0..1.
std::vector<float> rough(int n, uint32_t seed) {
    std::vector<float> h(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (float& v : h) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    return h;
}

TEST(TerrainEdges, ARegionEditLeavesTheEdgeDataOfAFreshBuild) {
    constexpr int n = 24;
    std::vector<float> heights = rough(n, 5);
    std::string error;
    auto edited = build_shape(TerrainShape{n, Vec3(48, 10, 48), heights}, error);
    ASSERT_TRUE(edited) << error;
    const Edit edits[] = {
        {10, 10, 11, 11},  // one sample (a point lowering)
        {4, 6, 10, 12},    // a pit's block
        {0, 0, 1, 1},      // the corner
        {n - 3, 0, n, 3},  // against two edges
        {0, 12, 2, n},     // a strip along an edge
    };
    uint32_t seed = 99;
    for (const Edit& e : edits) {
        SCOPED_TRACE(testing::Message() << e.x0 << "," << e.z0 << " - " << e.x1 << "," << e.z1);
        for (int z = e.z0; z < e.z1; ++z)
            for (int x = e.x0; x < e.x1; ++x) {
                seed = seed * 1664525u + 1013904223u;
                heights[static_cast<size_t>(z * n + x)] = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
            }
        ASSERT_TRUE(update_terrain_region(*edited, heights, e.x0, e.z0, e.x1, e.z1));
        auto fresh = build_shape(TerrainShape{n, Vec3(48, 10, 48), heights}, error);
        ASSERT_TRUE(fresh) << error;
        const btTriangleInfoMap& got = *edited->edges;
        const btTriangleInfoMap& want = *fresh->edges;
        ASSERT_EQ(got.size(), want.size());
        int differing = 0;
        for (int i = 0; i < want.size(); ++i) {
            const btTriangleInfo* a = got.find(want.getKeyAtIndex(i));
            const btTriangleInfo* b = want.getAtIndex(i);
            ASSERT_NE(a, nullptr);
            differing += a->m_flags != b->m_flags || std::abs(a->m_edgeV0V1Angle - b->m_edgeV0V1Angle) > 1e-5f ||
                         std::abs(a->m_edgeV1V2Angle - b->m_edgeV1V2Angle) > 1e-5f ||
                         std::abs(a->m_edgeV2V0Angle - b->m_edgeV2V0Angle) > 1e-5f;
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace engine
