/*
 * Checks three separate things without creating a window: that the view and projection matrices
 * put known points where the left-handed convention says, that a frame's line and particle pools
 * hand out correct ranges, and that SDL keycodes turn into input names. The matrix checks all go
 * through one helper that projects a point, while the other tests build their own small inputs.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/render_frame.h"
#include "engine/render/window.h"

namespace engine::render {
namespace {

// Divides by clip.w, so the point must not lie where w is zero; for the perspective matrix that is
// the camera's own plane.
Vec3 to_ndc(const Mat4& m, Vec3 p) {
    const Vec4 clip = m * Vec4(p, 1.0f);
    return Vec3(clip) / clip.w;
}

TEST(RenderCameraMath, ViewAndProjectionFollowLeftHandedConvention) {
    // At 90 degrees and aspect 2 the half-height equals the depth and the half-width is twice it,
    // so (2, 1, 1) lands exactly on the corner (1, 1).
    const Mat4 projection = perspective_lh(90.0f, 2.0f, 1.0f, 10.0f);
    struct Case {
        Vec3 camera;
        float yaw;   // degrees about y
        Vec3 world;  // a point
        Vec3 ndc;    // where it lands
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {0, 0, 1}, {0, 0, -1}},    // on the near plane, straight ahead
        {{0, 0, 0}, 0, {0, 0, 10}, {0, 0, 1}},    // on the far plane
        {{0, 0, 0}, 0, {2, 1, 1}, {1, 1, -1}},    // right and up are +x and +y
        {{0, 0, -5}, 0, {0, 0, 5}, {0, 0, 1}},    // the camera's position counts
        {{0, 0, 0}, 90, {1, 0, 0}, {0, 0, -1}},   // +90 about y turns forward to +x
        {{0, 0, 0}, 90, {1, 0, -2}, {1, 0, -1}},  // and right to -z
    };
    for (const Case& c : cases) {
        const Mat4 view = look_view(c.camera, glm::angleAxis(glm::radians(c.yaw), Vec3(0, 1, 0)));
        const Vec3 ndc = to_ndc(projection * view, c.world);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
        EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
    }
    // Half-height 5 at aspect 1 gives half-width 5, so this far-plane point hits the edges.
    const Vec3 ortho = to_ndc(orthographic_lh(5.0f, 1.0f, 0.0f, 10.0f), Vec3(5, -5, 10));
    EXPECT_NEAR(ortho.x, 1.0f, 1e-5f);
    EXPECT_NEAR(ortho.y, -1.0f, 1e-5f);
    EXPECT_NEAR(ortho.z, 1.0f, 1e-5f);
}

TEST(RenderFrameLists, PoolsAreIndexedAndClearedWithoutLosingCapacity) {
    RenderFrame f;
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    f.add_line(LineDraw{}, points);
    f.add_line(LineDraw{}, std::span<const Vec3>(points, 2));
    // The first line stored three points in the shared pool, so the second starts at index 3.
    EXPECT_EQ(f.lines[1].first_point, 3u);
    EXPECT_EQ(f.lines[1].point_count, 2u);
    f.add_particle(ParticleDraw{});  // without a batch: one is made
    f.begin_particles(nullptr, 2);
    f.add_particle(ParticleDraw{});
    f.add_particle(ParticleDraw{});
    ASSERT_EQ(f.particle_batches.size(), 2u);
    EXPECT_EQ(f.particle_batches[1].first, 1u);
    EXPECT_EQ(f.particle_batches[1].count, 2u);
    // Read before clear(), because the point is that the storage survives it.
    const size_t capacity = f.line_points.capacity();
    f.clear();
    EXPECT_TRUE(f.lines.empty() && f.line_points.empty() && f.particles.empty());
    EXPECT_EQ(f.line_points.capacity(), capacity);
}

TEST(RenderKeyNames, SdlKeycodesMapToInputNames) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"},
        {SDLK_F11, "f11"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_RSHIFT, "right shift"},
        {SDLK_UP, "up"},
        {SDLK_KP_5, "[5]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_MINUS, "-"},
        {SDLK_UNKNOWN, ""},
        {SDLK_AUDIOPLAY, ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(key_name(code), name) << code;
}

}  // namespace
}  // namespace engine::render
