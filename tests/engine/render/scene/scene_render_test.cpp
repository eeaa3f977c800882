// A scene drawn end to end: components -> collect_scene -> GlRenderer, offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/scene/collect_scene.h"
#include "engine/render/scene/rendering.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Takes a small scene from JSON through collection and drawing, then reads the pixels back to
// check the colours. The context must be current before the renderer is built, and without one the
// test is skipped. The world lives in an inner block so that it ends before the renderer, which
// its release callback still refers to. The scene is drawn twice, with the box shown and then
// disabled, so the second picture proves that the red came from the box.
TEST(SceneRender, LitRedBoxShowsRedAtTheCentre) {
    constexpr int kWidth = 64, kHeight = 48;
    std::string error;
    auto context = render::OffscreenContext::create(kWidth, kHeight, error);
    if (!context) GTEST_SKIP() << "no OpenGL context: " << error;
    context->make_current();
    render::GlRenderer renderer;

    // A scratch assets folder with the one material the scene names.
    const fs::path dir = fs::temp_directory_path() / ("separ_scene_render_" + std::to_string(::getpid()));
    fs::create_directories(dir / "materials");
    // The temporary stream closes here, so the file is complete before the scene asks for it.
    std::ofstream(dir / "materials" / "red.json") << R"({"shader": "lit", "color": [1, 0, 0, 1]})";

    register_engine_rendering();
    {
        WorldOptions options;
        options.assets = dir;
        testing::World world{std::move(options)};
        install_rendering(world);
        render_assets(world).on_mesh_released([&](const Mesh* m) { renderer.forget_mesh(m); });
        world.load_objects(R"([
            {"name": "Main Camera", "tag": "MainCamera",
             "components": [{"type": "Camera", "clear_flags": "solid_color", "background_color": [0, 0, 0, 1]}]},
            {"name": "Directional light", "components": [{"type": "Light", "color": [1, 1, 1], "intensity": 0.8}]},
            {"name": "settings", "components": [{"type": "RenderSettings", "ambient_light": [0.2, 0.2, 0.2]}]},
            {"name": "box", "position": [0, 0, 4], "rotation": [0, 0, 0],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "red"}]}
        ])");
        world.step();

        render::RenderFrame frame;
        render::collect_scene(world, frame, kWidth, kHeight);
        // Checked before drawing, so a box lost during collection is not mistaken for a drawing
        // error.
        ASSERT_EQ(frame.meshes.size(), 1u);
        renderer.render(frame, kWidth, kHeight, context->framebuffer());
        const render::Image image = render::read_pixels(context->framebuffer(), kWidth, kHeight);

        // The face towards the camera faces the sun head on: ambient 0.2 + sun 0.8.
        const Color centre = image.pixel(kWidth / 2, kHeight / 2);
        // The light adds up to 0.2 + 0.8 = 1 and multiplies the material's (1, 0, 0), giving full
        // red and no green or blue.
        EXPECT_NEAR(centre.r, 1.0f, 0.03f);
        EXPECT_NEAR(centre.g, 0.0f, 0.03f);
        EXPECT_NEAR(centre.b, 0.0f, 0.03f);
        const Color corner = image.pixel(1, 1);  // the background around it
        EXPECT_NEAR(corner.r, 0.0f, 0.03f);

        // A disabled renderer leaves the centre to the background.
        world.object("box").get_component<MeshRenderer>()->set_enabled(false);
        // The same frame is filled again, so the collection has to replace the earlier contents; a
        // box left over from the first pass would still show red.
        render::collect_scene(world, frame, kWidth, kHeight);
        renderer.render(frame, kWidth, kHeight, context->framebuffer());
        EXPECT_NEAR(render::read_pixels(context->framebuffer(), kWidth, kHeight).pixel(kWidth / 2, kHeight / 2).r,
                    0.0f, 0.03f);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
