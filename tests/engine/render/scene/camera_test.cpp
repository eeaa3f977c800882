// Camera conversions between world, viewport and screen, and the main camera.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/math.h"
#include "engine/render/scene/rendering.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    bool registered = (register_engine_rendering(), true);  // before the world is built
    testing::World world;
    RenderSystem& rendering = install_rendering(world);

    Camera& camera(const std::string& fields, const std::string& object_keys = "") {
        world.load_objects(R"({"name": "cam", )" + object_keys + R"("components": [{"type": "Camera")" +
                           (fields.empty() ? "" : ", " + fields) + "}]}");
        return *world.object("cam").get_component<Camera>();
    }
};

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    rendering.set_screen_size(800, 600);
    struct Case {
        const char* fields;
        Vec3 position;
        Vec3 euler;
    };
    const Case cameras[] = {
        {R"("field_of_view": 60)", {0, 0, 0}, {0, 0, 0}},
        {R"("field_of_view": 35, "near_clip": 0.1, "far_clip": 5000)", {1, 2, -10}, {10, 30, 0}},
        {R"("field_of_view": 90, "rect": [0.5, 0.25, 0.5, 0.5])", {-4, 1, 3}, {-20, 200, 5}},
        {R"("orthographic": true, "orthographic_size": 8)", {0, 10, 0}, {90, 0, 0}},
        {R"("orthographic": true, "orthographic_size": 2, "rect": [0, 0, 0.5, 1])", {3, 0, 3}, {0, -45, 0}},
    };
    const Vec2 screen_points[] = {{400, 300}, {0, 0}, {799, 599}, {123.5f, 456.25f}, {650, 200}};
    const float distances[] = {0.5f, 7.0f, 250.0f};
    for (const Case& c : cameras) {
        SCOPED_TRACE(c.fields);
        Camera& cam = camera(c.fields);
        cam.transform().set_position(c.position);
        cam.transform().set_rotation(euler(c.euler));
        const Vec3 forward = cam.transform().forward();
        for (const Vec2 s : screen_points) {
            const Ray ray = cam.screen_point_to_ray(s);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_GT(glm::dot(ray.direction, forward), 0.0f);
            for (const float d : distances) {
                const Vec3 w = ray.point(d);
                const Vec3 back = cam.world_to_screen_point(w);
                EXPECT_NEAR(back.x, s.x, 0.02f) << "distance " << d;
                EXPECT_NEAR(back.y, s.y, 0.02f) << "distance " << d;
                EXPECT_NEAR(back.z, glm::dot(w - c.position, forward), 1e-3f * std::max(1.0f, d));
                // And from the screen point with that depth back to the same world point.
                const Vec3 again = cam.screen_to_world_point(back);
                EXPECT_NEAR(glm::distance(again, w), 0.0f, 2e-3f * std::max(1.0f, d));
            }
        }
        world.remove(cam.object());
        world.step();
    }
}

TEST_F(CameraTest, DepthSignAndCentreOfView) {
    rendering.set_screen_size(640, 480);
    Camera& cam = camera(R"("field_of_view": 60)");
    cam.transform().set_position(Vec3(0, 1, 0));
    cam.transform().set_rotation(euler(0, 90, 0));  // looking along +x
    struct Case {
        Vec3 world;
        float z;  // expected distance in front
        Vec2 screen;
        bool check_screen;
    };
    const Case cases[] = {
        {{10, 1, 0}, 10, {320, 240}, true},    // straight ahead: the centre
        {{3, 1, 0}, 3, {320, 240}, true},
        {{-5, 1, 0}, -5, {320, 240}, true},    // straight behind: negative depth
        {{-2, 2, 1}, -2, {0, 0}, false},       // behind and off-axis
        {{4, 5, -3}, 4, {0, 0}, false},        // ahead, up and to the right
        {{0, 1, 7}, 0, {0, 0}, false},         // level with the camera, to its side
    };
    for (const Case& c : cases) {
        const Vec3 s = cam.world_to_screen_point(c.world);
        EXPECT_NEAR(s.z, c.z, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
        if (c.check_screen) {
            EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
            EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        }
    }
    // Up and right on screen are up and right of the view (+y and, looking along +x, -z).
    EXPECT_GT(cam.world_to_screen_point(Vec3(10, 3, 0)).y, 240.0f);
    EXPECT_GT(cam.world_to_screen_point(Vec3(10, 1, -2)).x, 320.0f);
    // A point behind is mirrored: above the camera lands below the centre.
    EXPECT_LT(cam.world_to_screen_point(Vec3(-10, 3, 0)).y, 240.0f);

    const Vec3 v = cam.world_to_viewport_point(Vec3(10, 1, 0));
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    const Vec3 w = cam.viewport_to_world_point(Vec3(0.5f, 0.5f, 4.0f));
    EXPECT_NEAR(glm::distance(w, Vec3(4, 1, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(cam.screen_width(), 640);
    EXPECT_EQ(cam.screen_height(), 480);
    EXPECT_NEAR(cam.aspect(), 640.0f / 480.0f, 1e-6f);
}

TEST_F(CameraTest, ConversionsFollowEveryChangeWithinAFrame) {
    // The matrices are kept between calls: a move, a turn, a new lens or screen size in the
    // same frame must still show in the next conversion.
    rendering.set_screen_size(640, 480);
    Camera& cam = camera(R"("field_of_view": 60)");
    const Vec3 target(0, 0, 10);
    EXPECT_NEAR(cam.world_to_screen_point(target).x, 320.0f, 1e-3f);
    cam.transform().set_position(Vec3(2, 0, 0));  // the target now lies to the left
    EXPECT_LT(cam.world_to_screen_point(target).x, 300.0f);
    EXPECT_NEAR(cam.world_to_screen_point(target).z, 10.0f, 1e-4f);
    cam.transform().set_position(Vec3(0, 0, 0));
    cam.transform().set_rotation(euler(0, -10, 0));  // turned left: the target is to the right
    EXPECT_GT(cam.world_to_screen_point(target).x, 340.0f);
    cam.transform().set_rotation(euler(0, 0, 0));
    const float wide = cam.world_to_screen_point(Vec3(1, 0, 10)).x;
    cam.field_of_view = 30;  // zoomed in: the same point moves out from the centre
    EXPECT_GT(cam.world_to_screen_point(Vec3(1, 0, 10)).x, wide + 20.0f);
    rendering.set_screen_size(1280, 480);  // a wider screen: the centre moves with it
    EXPECT_NEAR(cam.world_to_screen_point(target).x, 640.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    world.load_objects(R"([
        {"name": "untagged", "components": [{"type": "Camera"}]},
        {"name": "off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
        {"name": "main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "second", "tag": "MainCamera", "components": [{"type": "Camera"}]}
    ])");
    ASSERT_NE(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::main(world)->object().name(), "main");
    world.object("main").set_active(false);
    EXPECT_EQ(Camera::main(world)->object().name(), "second");
    world.object("second").get_component<Camera>()->set_enabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
}  // namespace engine
