// Line points in world or local space, and trails that forget points older than their time.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/math.h"
#include "engine/render/scene/rendering.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

class Lines : public ::testing::Test {
protected:
    bool registered = (register_engine_rendering(), true);  // before the world is built
    testing::World world;
    RenderSystem& rendering = install_rendering(world);

    template <class T>
    T& make(const std::string& type, const std::string& fields, const std::string& name = "o") {
        world.load_objects(R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + "\"" +
                           (fields.empty() ? "" : ", " + fields) + "}]}");
        return *world.object(name).get_component<T>();
    }
};

TEST_F(Lines, PointsInWorldOrLocalSpace) {
    struct Case {
        bool world_space;
        Vec3 position, euler, scale;
        Vec3 point, expected;
    };
    const Case cases[] = {
        {true, {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 2, 3}, {1, 2, 3}},   // world: as given
        {false, {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, 3}},  // local: moved
        {false, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},  // turned
        {false, {0, 1, 0}, {0, 0, 0}, {3, 1, 1}, {1, 0, 0}, {3, 1, 0}},    // scaled
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        LineRenderer& line = make<LineRenderer>("LineRenderer", "", "line" + std::to_string(n++));
        line.use_world_space = c.world_space;
        line.transform().set_position(c.position);
        line.transform().set_rotation(euler(c.euler));
        line.transform().set_local_scale(c.scale);
        const Vec3 points[] = {Vec3(0.0f), c.point};
        line.set_positions(points);
        EXPECT_EQ(line.position_count(), 2);
        EXPECT_NEAR(glm::distance(line.world_position(1), c.expected), 0.0f, 1e-5f);
    }
}

TEST_F(Lines, TrailDropsPointsOlderThanItsTime) {
    TrailRenderer& trail = make<TrailRenderer>("TrailRenderer", R"("time": 1, "min_vertex_distance": 0.1)");
    // Moving 0.5 m a frame for two seconds at 60 frames a second: a point every frame.
    for (int i = 0; i < 120; ++i) {
        trail.transform().set_position(Vec3(0.5f * static_cast<float>(i), 0, 0));
        world.step();
    }
    // Only the last second's points are left (about 60), the oldest about 30 m back.
    EXPECT_NEAR(trail.point_count(), 61, 1);
    EXPECT_GE(trail.point(0).x, 0.5f * 119 - 0.5f * 61);
    EXPECT_EQ(trail.point(trail.point_count() - 1), Vec3(0.5f * 119, 0, 0));

    // Standing still adds nothing; the old points go once they pass a second.
    world.step_seconds(0.5f);
    EXPECT_LT(trail.point_count(), 40);
    EXPECT_GT(trail.point_count(), 0);
    world.step_seconds(0.6f);
    EXPECT_EQ(trail.point_count(), 0);

    // Short moves under min_vertex_distance add no point; the time scale freezes ageing.
    trail.transform().set_position(Vec3(0, 0, 0));
    world.step();
    trail.transform().set_position(Vec3(0.05f, 0, 0));
    world.step();
    EXPECT_EQ(trail.point_count(), 1);
    world.time().set_scale(0.0f);
    world.step_seconds(5.0f);
    EXPECT_EQ(trail.point_count(), 1);
    world.time().set_scale(1.0f);

    // Not emitting adds nothing; clear() forgets everything at once.
    trail.emitting = false;
    trail.transform().set_position(Vec3(5, 0, 0));
    world.step();
    EXPECT_EQ(trail.point_count(), 1);
    trail.clear();
    EXPECT_EQ(trail.point_count(), 0);
}

TEST_F(Lines, TrailRingKeepsTheNewestWhenFull) {
    TrailRenderer& trail = make<TrailRenderer>("TrailRenderer", R"("time": 100, "min_vertex_distance": 0)");
    for (int i = 0; i < TrailRenderer::kCapacity + 10; ++i) {
        trail.transform().set_position(Vec3(static_cast<float>(i), 0, 0));
        world.step();
    }
    ASSERT_EQ(trail.point_count(), TrailRenderer::kCapacity);
    EXPECT_EQ(trail.point(0).x, 10.0f);
    EXPECT_EQ(trail.point(TrailRenderer::kCapacity - 1).x, static_cast<float>(TrailRenderer::kCapacity + 9));
}

}  // namespace
}  // namespace engine
