// What a player sees of the mini-game: its scene rendered offscreen through the game's
// own view (scene renderers, then the canvases).
#include <cmath>
#include <memory>
#include <vector>

#include "app/view.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/screenshot.h"
#include "fixture.h"
#include "minigame/field_camera.h"

namespace minigame::test {
namespace {

using engine::Color;
using engine::Vec3;

// One size serves the context, the input and the view. If they differed, world_to_screen would
// name pixels that show another point of the field.
constexpr int kWidth = 1280, kHeight = 720;

class MinigameScreenshot : public MinigameTest {
protected:
    void SetUp() override {
        std::string error;
        context = engine::render::OffscreenContext::create(kWidth, kHeight, error);
        // A skip in SetUp also keeps the test body from running, so the tests can use context and
        // renderer unchecked.
        if (!context) GTEST_SKIP() << "no offscreen OpenGL: " << error;
        // Created only after the context, since the renderer's OpenGL calls need one.
        renderer = std::make_unique<engine::render::GlRenderer>();
        input().set_screen_size(kWidth, kHeight);
        load_scene();
        world.step(2);
    }
    // Draws the world as it stands, without stepping it, so two shots differ only by what the test
    // did in between.
    engine::render::Image shoot() {
        renderer->render(view.build(world, kWidth, kHeight), kWidth, kHeight, context->framebuffer());
        return engine::render::read_pixels(context->framebuffer(), kWidth, kHeight);
    }
    // Fractions of a pixel are cut off, and the point must lie inside the picture, as nothing is
    // checked here.
    static Color at(const engine::render::Image& image, engine::Vec2 pixels) {
        return image.pixel(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    }
    // Alpha is ignored. The default tolerance of 0.04 is about ten steps of an 8-bit channel.
    static bool near(Color a, Color b, float tolerance = 0.04f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
    std::vector<engine::SceneObject*> bricks() {
        std::vector<engine::SceneObject*> found;
        world.find_all_with_tag("AjorTag", found);
        return found;
    }
    static Color tint_of(engine::SceneObject& brick) {
        return brick.get_component_in_children<engine::MeshRenderer>()->tint;
    }

    // Members are destroyed in reverse order, so the renderer goes while its context still exists.
    std::unique_ptr<engine::render::OffscreenContext> context;
    std::unique_ptr<engine::render::GlRenderer> renderer;
    app::View view;
};

// Each brick shows its colour, and its life number is drawn in white over it.
TEST_F(MinigameScreenshot, BricksShowTheirTintAndTheirLife) {
    const auto image = shoot();
    const auto found = bricks();
    ASSERT_EQ(found.size(), 5u);
    for (engine::SceneObject* brick : found) {
        SCOPED_TRACE(LifeOfAjor::life_text_of(*brick)->text);
        const Vec3 centre = brick->transform().position();
        // Off to the side of the number.
        EXPECT_TRUE(near(at(image, world_to_screen(world, centre + Vec3(1.5f, 0.5f, 0))), tint_of(*brick)));
        // Counts nearly white pixels in a box of 41 by 33 around the centre; more than 15 of them
        // are taken as a drawn number.
        int ink = 0;
        const engine::Vec2 c = world_to_screen(world, centre);
        for (int y = -16; y <= 16; ++y)
            for (int x = -20; x <= 20; ++x)
                ink += near(at(image, c + engine::Vec2(x, y)), {1, 1, 1, 1}, 0.1f);
        EXPECT_GT(ink, 15);
    }
    // The field between the walls is not the clear colour around them.
    EXPECT_FALSE(near(at(image, world_to_screen(world, {0, 0, 0})), at(image, {20, kHeight - 20})));
}

TEST_F(MinigameScreenshot, AHitReddensTheBrickOnScreen) {
    engine::SceneObject& brick = *bricks().front();
    const Vec3 side = brick.transform().position() + Vec3(1.5f, 0.5f, 0);
    const Color before = at(shoot(), world_to_screen(world, side));
    auto& ball = world.object("ball");
    // The hit is made directly with the resting ball's collider, and no step follows, so nothing
    // else in the picture moves.
    brick.get_component<LifeOfAjor>()->on_trigger_enter_2d(*ball.get_component<engine::CircleCollider2D>());
    ASSERT_TRUE(brick.active_in_hierarchy()) << "the brick should survive one hit";
    const Color after = at(shoot(), world_to_screen(world, side));
    // The red gained is one over the life left, so this margin holds only if the scene's first
    // brick has little life.
    EXPECT_GT(after.r, before.r + 0.2f);
    EXPECT_TRUE(near(after, tint_of(brick)));
}

// While the player drags, the aim line runs from the ball towards the pointer.
TEST_F(MinigameScreenshot, TheAimLineShowsWhileAiming) {
    const Vec3 from = world.object("ball").transform().position();
    const Vec3 to{0, 4, 0};
    // The line runs from the ball to the pointer, so its midpoint is a pixel it must cover. The
    // same pixel is sampled before the drag for comparison.
    const Vec3 middle = (from + to) * 0.5f;
    const Color field = at(shoot(), world_to_screen(world, middle));
    input().move_mouse(world_to_screen(world, from + Vec3(0, 1, 0)));
    input().press_mouse(0);
    world.step(1);
    input().move_mouse(world_to_screen(world, to));
    world.step(1);
    const Color aiming = at(shoot(), world_to_screen(world, middle));
    EXPECT_GT(aiming.r, field.r + 0.5f);
    EXPECT_GT(aiming.g, field.g + 0.5f);
    input().release_mouse(0);
    // One frame removes the line and is too short for the first launched ball to come out, so the
    // pixel must show the bare field again.
    world.step(1);
    EXPECT_TRUE(near(at(shoot(), world_to_screen(world, middle)), field));
}

}  // namespace
}  // namespace minigame::test
