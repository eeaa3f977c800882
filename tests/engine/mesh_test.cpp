#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "engine/mesh.h"
#include "engine/mesh_primitives.h"

namespace engine {
namespace {

void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vec3 face_normal(const Mesh& m, size_t t) {
    const Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
    return glm::cross(b - a, c - a);
}

// Two triangles meeting at vertex 0: a large one facing +y and a small one facing -z.
Mesh hinge() {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.triangles = {0, 1, 2, 0, 3, 4};
    return m;
}

TEST(MeshTest, SmoothNormalsAreWeightedByArea) {
    Mesh m = hinge();
    m.recalculate_normals();
    ASSERT_EQ(m.normals.size(), 5u);
    // Areas 8 and 0.5: the shared normal leans 16:1 towards +y.
    expect_near(m.normals[0], glm::normalize(Vec3(0, 16, -1)));
    expect_near(m.normals[1], Vec3(0, 1, 0));
    expect_near(m.normals[3], Vec3(0, 0, -1));

    m.triangles.push_back(99);  // a broken triangle is skipped, not read
    m.triangles.push_back(0);
    m.triangles.push_back(1);
    m.vertices.push_back({5, 5, 5});  // touched by nothing
    m.recalculate_normals();
    expect_near(m.normals[0], glm::normalize(Vec3(0, 16, -1)));
    expect_near(m.normals[5], Vec3(0, 1, 0));
}

TEST(MeshTest, BoundsEncloseEveryVertex) {
    Mesh m = hinge();
    m.vertices.push_back({-2, 3, 1});
    const uint32_t before = m.version;
    m.recalculate_bounds();
    expect_near(m.bounds.min(), Vec3(-2, 0, 0));
    expect_near(m.bounds.max(), Vec3(4, 3, 4));
    EXPECT_GT(m.version, before);

    Mesh empty;
    empty.recalculate_bounds();
    expect_near(empty.bounds.extents, Vec3(0.0f));

    Bounds b{Vec3(1, 1, 1), Vec3(0.0f)};
    b.encapsulate(Vec3(3, -1, 1));
    expect_near(b.center, Vec3(2, 0, 1));
    expect_near(b.extents, Vec3(1, 1, 0));
}

TEST(MeshTest, CombineTransformsAndOffsetsEachPart) {
    const Mesh box = make_box();
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(10, 0, 0)) *
                       glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0)) *
                       glm::scale(Mat4(1.0f), Vec3(2, 1, 1));
    Mesh no_extras = hinge();  // no normals, no uvs
    const MeshInstance parts[] = {{&box, Mat4(1.0f)}, {nullptr, Mat4(1.0f)}, {&box, moved}, {&no_extras, Mat4(1.0f)}};
    const Mesh c = combine(parts);

    ASSERT_EQ(c.vertices.size(), 24u * 2 + 5);
    ASSERT_EQ(c.normals.size(), c.vertices.size());
    ASSERT_EQ(c.uvs.size(), c.vertices.size());
    ASSERT_EQ(c.triangles.size(), box.triangles.size() * 2 + 6);
    for (size_t i = 0; i < box.triangles.size(); ++i)
        EXPECT_EQ(c.triangles[box.triangles.size() + i], box.triangles[i] + 24);
    for (size_t i = 0; i < 24; ++i) {
        expect_near(c.vertices[24 + i], Vec3(moved * Vec4(box.vertices[i], 1)));
        EXPECT_NEAR(glm::length(c.normals[24 + i]), 1.0f, 1e-5f);
    }
    // Rotated 90 degrees about y, the stretched box is 1 wide in x and 2 in z; the hinge
    // reaches y 1 and z 4.
    expect_near(c.bounds.min(), Vec3(-0.5f, -0.5f, -1.0f));
    expect_near(c.bounds.max(), Vec3(10.5f, 1.0f, 4.0f));
    // The part without normals got its own smooth ones.
    expect_near(c.normals[48 + 1], Vec3(0, 1, 0));
}

TEST(MeshTest, NormalsFollowTheInverseTransposeAndMirrorsKeepFacesFront) {
    // A 45-degree slope facing up and towards -x.
    Mesh slope;
    slope.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}};
    slope.triangles = {0, 1, 2};
    slope.recalculate_normals();
    expect_near(slope.normals[0], glm::normalize(Vec3(-1, 1, 0)));

    struct Case {
        const char* name;
        Mat4 transform;
    };
    const Case cases[] = {
        {"stretched in x", glm::scale(Mat4(1.0f), Vec3(2, 1, 1))},
        {"mirrored in x", glm::scale(Mat4(1.0f), Vec3(-1, 1, 1))},
        {"mirrored and squashed", glm::scale(Mat4(1.0f), Vec3(1, -0.5f, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = slope;
        transform_mesh(m, c.transform);
        // Whatever the transform, the stored normal must be the transformed face's own normal.
        Mesh recalculated = m;
        recalculated.recalculate_normals();
        expect_near(m.normals[0], recalculated.normals[0]);
        EXPECT_GT(glm::dot(face_normal(m, 0), m.normals[0]), 0.0f);
    }
}

// ---- primitives ----------------------------------------------------------------

struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    size_t vertices;
    size_t triangles;
    Vec3 min, max;
    bool closed;
};
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }  // the case's name, not its bytes

// An edge key by quantised end positions, so duplicated seam vertices count as one.
using Point = std::tuple<long, long, long>;
Point key(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

class MeshPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(MeshPrimitiveTest, HasItsShapeAndConsistentData) {
    const PrimitiveCase& p = GetParam();
    const Mesh m = p.make();
    EXPECT_EQ(m.vertices.size(), p.vertices);
    EXPECT_EQ(m.triangles.size(), p.triangles * 3);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uvs.size(), m.vertices.size());
    expect_near(m.bounds.min(), p.min);
    expect_near(m.bounds.max(), p.max);

    for (size_t i = 0; i < m.vertices.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-5f);
        EXPECT_TRUE(m.uvs[i].x >= 0 && m.uvs[i].x <= 1 && m.uvs[i].y >= 0 && m.uvs[i].y <= 1);
    }
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) ASSERT_LT(m.triangles[t + k], m.vertices.size());
        const Vec3 face = face_normal(m, t);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        // Clockwise from the front: the face normal agrees with the vertex normals...
        for (size_t k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, m.normals[m.triangles[t + k]]), 0.0f);
        // ...and on these convex shapes points away from the centre.
        const Vec3 centroid = (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] +
                               m.vertices[m.triangles[t + 2]]) / 3.0f;
        if (p.closed) {
            EXPECT_GT(glm::dot(face, centroid), 0.0f);
        }
        for (size_t k = 0; k < 3; ++k) {
            Point a = key(m.vertices[m.triangles[t + k]]), b = key(m.vertices[m.triangles[t + (k + 1) % 3]]);
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    // A closed surface has every edge shared by exactly two triangles: no holes, no doubles.
    if (p.closed) {
        for (const auto& [edge, count] : edges) EXPECT_EQ(count, 2);
    }
}

const Vec3 kHalf(0.5f);
INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshPrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box", [] { return make_box(); }, 24, 12, -kHalf, kHalf, true},
        // 24 around, 12 rings: a vertex grid of 25 x 13, the pole rows one triangle a segment.
        PrimitiveCase{"sphere", [] { return make_sphere(24); }, 25 * 13, 2 * 24 * 11, -kHalf, kHalf, true},
        PrimitiveCase{"sphere_min", [] { return make_sphere(1); }, 4 * 3, 2 * 3 * 1, Vec3(-0.433013f, -0.5f, -0.25f),
                      Vec3(0.433013f, 0.5f, 0.5f), true},
        PrimitiveCase{"cylinder", [] { return make_cylinder(16); }, 2 * 17 + 2 * 18, 4 * 16, Vec3(-0.5f, -1, -0.5f),
                      Vec3(0.5f, 1, 0.5f), true},
        // 4 rings a hemisphere: 10 vertex rows.
        PrimitiveCase{"capsule", [] { return make_capsule(16); }, 17 * 10, 4 * 16 * 4, Vec3(-0.5f, -1, -0.5f),
                      Vec3(0.5f, 1, 0.5f), true},
        PrimitiveCase{"cone", [] { return make_cone(16); }, 2 * 17 + 18, 2 * 16, -kHalf, kHalf, true},
        PrimitiveCase{"plane", [] { return make_plane(); }, 121, 200, Vec3(-5, 0, -5), Vec3(5, 0, 5), false},
        PrimitiveCase{"quad", [] { return make_quad(); }, 4, 2, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), false}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return std::string(info.param.name); });

TEST(MeshTest, PrimitivesFaceTheirDocumentedWay) {
    const Mesh plane = make_plane(3), quad = make_quad();
    EXPECT_GT(face_normal(plane, 0).y, 0.0f);
    EXPECT_LT(face_normal(quad, 0).z, 0.0f);
    // The quad's uv (0, 0) is its bottom left seen by a camera looking along +z (right is +x).
    for (size_t i = 0; i < quad.vertices.size(); ++i)
        if (quad.uvs[i] == Vec2(0, 0)) expect_near(quad.vertices[i], Vec3(-0.5f, -0.5f, 0));
}

TEST(MeshTest, RecalculatedNormalsMatchAuthoredOnes) {
    struct Case {
        const char* name;
        Mesh mesh;
        float min_cosine;  // seams and poles of the sphere see only one side
    };
    const Case cases[] = {{"box", make_box(), 0.99999f}, {"plane", make_plane(4), 0.99999f},
                          {"sphere", make_sphere(32), 0.99f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = c.mesh;
        m.recalculate_normals();
        // Pole rows leave one vertex a pole that no triangle uses; it has no normal to match.
        std::vector<bool> used(m.vertices.size(), false);
        for (uint32_t i : m.triangles) used[i] = true;
        for (size_t i = 0; i < m.normals.size(); ++i)
            if (used[i]) {
                EXPECT_GT(glm::dot(m.normals[i], c.mesh.normals[i]), c.min_cosine) << i;
            }
    }
}

}  // namespace
}  // namespace engine
