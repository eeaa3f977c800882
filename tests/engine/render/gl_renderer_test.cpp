// The renderer drawn offscreen (EGL on Mesa's software rasteriser) and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_frame.h"
#include "engine/render/screenshot.h"

namespace engine::render {
namespace {

// A unit box whose faces wind clockwise seen from outside: cross(b - a, c - a) points out.
Mesh make_test_box() {
    // Each face gets four vertices of its own, 24 in all, because a shared corner could hold only
    // one normal.
    Mesh m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The top and bottom faces use z as up: y would be parallel to their normal and the cross
        // product below would be zero.
        const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // For the face towards the camera, n = (0, 0, -1), this is cross((0, 1, 0), (0, 0, 1)) =
        // (1, 0, 0), so right is +x.
        const Vec3 right = glm::cross(up, -n);  // as seen by someone looking at the face
        const Vec3 c = n * 0.5f;
        // Read before the face's vertices are added, so the indices 0 to 3 below count from its
        // first corner.
        const auto base = static_cast<uint32_t>(m.vertices.size());
        // Top left, top right, bottom right, bottom left: clockwise, which the two triangles 0 1 2
        // and 0 2 3 keep.
        for (const Vec2 corner : {Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1), Vec2(-1, -1)}) {
            m.vertices.push_back(c + (right * corner.x + up * corner.y) * 0.5f);
            m.normals.push_back(n);
            // Maps corners from -1..1 to 0..1, so the top left corner gets (0, 1) and v grows
            // upwards.
            m.uvs.push_back(corner * 0.5f + 0.5f);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.triangles.push_back(base + i);
    }
    return m;
}

Mat4 placed(Vec3 position, Vec3 scale = Vec3(1.0f)) {
    // The scale applies first, about the mesh's own origin, so the position is not scaled and a
    // negative factor mirrors the box in place.
    return glm::scale(glm::translate(Mat4(1.0f), position), scale);
}

// A camera at the origin looking along +z.
CameraView front_camera(int width, int height, CameraView::Clear clear = CameraView::Clear::Color,
                        Color clear_color = {0, 0, 0, 1}) {
    CameraView c;
    // GLM's quaternion constructor takes w first, so this is the identity rotation.
    c.view = look_view(Vec3(0.0f), Quat(1, 0, 0, 0));
    c.projection =
        perspective_lh(60.0f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
    c.clear = clear;
    c.clear_color = clear_color;
    return c;
}

// Rows count from the top of the image. Alpha is not compared, and the default tolerance is about
// 5 of 255 levels.
void expect_colour(const Image& image, int x, int y, Color expected, float tolerance = 0.02f) {
    const Color c = image.pixel(x, y);
    EXPECT_NEAR(c.r, expected.r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(c.g, expected.g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(c.b, expected.b, tolerance) << "blue at " << x << "," << y;
}

// Shares one context and one renderer among the suite's tests, which are skipped with the stored
// reason when no context can be made. Because the renderer lives on between tests, anything it
// keeps for a mesh or texture may outlast the test that made it.
class RenderGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() hands ownership to the raw static pointer, and TearDownTestSuite() deletes it.
        context_ = OffscreenContext::create(64, 64, error).release();
        if (context_ == nullptr) {
            // Kept on the heap because the local string is gone when the first test asks for the
            // reason. The early return leaves renderer_ null, so it must not be used in that case.
            skip_reason_ = new std::string(error);
            return;
        }
        renderer_ = new GlRenderer();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the context it was created under still exists. After a
        // failed setup these pointers are null and deleting them does nothing.
        delete renderer_;
        delete context_;
        delete skip_reason_;
        renderer_ = nullptr;
        context_ = nullptr;
        skip_reason_ = nullptr;
    }
    void SetUp() override {
        // Returns from SetUp, and GoogleTest then does not run the test body.
        if (context_ == nullptr) GTEST_SKIP() << "no OpenGL context: " << *skip_reason_;
        // Which context is current is a setting of the thread, and other contexts are created in
        // this program, so each test claims the shared one again.
        context_->make_current();
    }

    Image draw(const RenderFrame& frame, int width, int height) {
        // Resizes only when the size differs. The framebuffer is asked for afterwards, so both the
        // drawing and the reading use the one that belongs to the new size.
        if (context_->width() != width || context_->height() != height)
            context_->resize(width, height);
        renderer_->render(frame, width, height, context_->framebuffer());
        return read_pixels(context_->framebuffer(), width, height);
    }
    // Describes the latest render only, so read it after the draw() in question and before the
    // next.
    const RenderStats& stats() const { return renderer_->last_stats(); }
    GlRenderer& renderer() { return *renderer_; }

    static OffscreenContext* context_;
    static GlRenderer* renderer_;
    static std::string* skip_reason_;
};

OffscreenContext* RenderGl::context_ = nullptr;
GlRenderer* RenderGl::renderer_ = nullptr;
std::string* RenderGl::skip_reason_ = nullptr;

TEST_F(RenderGl, OffscreenPngHoldsClearColourAndUiQuad) {
    const auto path = std::filesystem::temp_directory_path() / "separ_render_quad.png";
    std::string error;
    const bool written = render_offscreen_png(
        path.string(), 80, 50,
        [](RenderFrame& f) {
            f.cameras.push_back(front_camera(80, 50, CameraView::Clear::Color, {1, 0, 0, 1}));
            UiQuad q;
            // Position, then width and height: the quad covers columns 10 to 39 and rows 5 to 24,
            // whose corners and outside neighbours are checked below.
            q.rect = Vec4(10, 5, 30, 20);
            q.color = Color{0, 0, 1, 1};
            f.ui.emplace_back(q);
        },
        error);
    ASSERT_TRUE(written) << error;

    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for four channels whatever the file stores, which makes the w * h * 4
    // bytes copied below the right amount.
    stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    Image image{
        w, h, std::vector<uint8_t>(png, png + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    stbi_image_free(png);
    // The pixels are already copied into image, so the file can go before the checks.
    std::filesystem::remove(path);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 50);
    expect_colour(image, 10, 5, {0, 0, 1, 1});   // the quad's top-left pixel
    expect_colour(image, 39, 24, {0, 0, 1, 1});  // its bottom-right pixel
    expect_colour(image, 40, 24, {1, 0, 0, 1});  // just right of it
    expect_colour(image, 10, 25, {1, 0, 0, 1});  // just below it
    expect_colour(image, 5, 45, {1, 0, 0, 1});
}

TEST_F(RenderGl, LitBoxIsShadedBySunAndHiddenByCullingMask) {
    const Mesh box = make_test_box();
    Material red;
    red.color = Color{1, 0, 0, 1};
    struct Case {
        Vec3 sun;
        uint32_t mask;
        // A negative x reverses the triangles' winding. If that were ignored, the front face would
        // be culled and the far one seen from inside, in ambient light only.
        Vec3 scale;
        Color centre;
    };
    // Ambient 0.2 and sun 0.5: facing the sun gives 0.7; side-on, ambient alone.
    const Case cases[] = {
        {{0, 0, 1}, 1u << 3, {1, 1, 1}, {0.7f, 0, 0, 1}},
        {{1, 0, 0}, 1u << 3, {1, 1, 1}, {0.2f, 0, 0, 1}},
        {{0, 0, 1}, 1u << 3, {-1, 1, 1}, {0.7f, 0, 0, 1}},    // mirrored, still lit in front
        {{0, 0, 1}, ~(1u << 3), {1, 1, 1}, {0, 0.5f, 0, 1}},  // the box's layer is masked out
    };
    for (const Case& c : cases) {
        RenderFrame f;
        f.quality = 3;  // no shadows, so the expected values are exact
        f.cameras.push_back(front_camera(64, 64, CameraView::Clear::Color, {0, 0.5f, 0, 1}));
        // Bit n of the mask admits layer n. The box is on layer 3, so the last case admits the
        // other layers and leaves only the background.
        f.cameras.back().culling_mask = c.mask;
        // This is the direction the light travels: (0, 0, 1) strikes the face turned to the camera
        // fully, giving 0.2 + 0.5 = 0.7, and (1, 0, 0) only grazes it, giving 0.2.
        f.light.sun_direction = c.sun;
        f.light.sun_color = Color{1, 1, 1, 1};
        f.light.sun_intensity = 0.5f;
        f.light.ambient = Color{0.2f, 0.2f, 0.2f, 1};
        f.meshes.push_back(MeshDraw{&box, &red, placed({0, 0, 4}, c.scale), Color{}, 3, true});
        const Image image = draw(f, 64, 64);
        // The box's front face, at z = 3.5, covers about 8 pixels either way from the centre, so
        // (2, 2) is background.
        expect_colour(image, 32, 32, c.centre);
        expect_colour(image, 2, 2, {0, 0.5f, 0, 1});
    }
}

TEST_F(RenderGl, CamerasDrawInDepthOrder) {
    const Mesh box = make_test_box();
    Material red, blue;
    red.shader = blue.shader = Shader::Unlit;
    red.color = Color{1, 0, 0, 1};
    blue.color = Color{0, 0, 1, 1};
    struct Case {
        int overlay_depth;
        Color centre;
    };
    // The overlay clears depth only, so its box (behind the red one) still shows when it
    // draws second; drawn first, the main camera's clear wipes it.
    for (const Case& c : {Case{1, {0, 0, 1, 1}}, Case{-1, {1, 0, 0, 1}}}) {
        RenderFrame f;
        CameraView overlay = front_camera(64, 64, CameraView::Clear::DepthOnly);
        overlay.depth = c.overlay_depth;
        // Each camera sees one box: the overlay the blue one on layer 1, the main camera the red
        // one on layer 0.
        overlay.culling_mask = 1u << 1;
        CameraView main = front_camera(64, 64, CameraView::Clear::Color, {0, 1, 0, 1});
        main.culling_mask = 1u << 0;
        // The overlay is listed first in both cases, so its box can show in the first case only if
        // depth, not list order, decides.
        f.cameras = {overlay, main};
        f.meshes.push_back(MeshDraw{&box, &red, placed({0, 0, 3}), Color{}, 0, false});
        f.meshes.push_back(MeshDraw{&box, &blue, placed({0, 0, 6}), Color{}, 1, false});
        const Image image = draw(f, 64, 64);
        expect_colour(image, 32, 32, c.centre);
        // Green in both cases, since the overlay leaves the colour outside its box untouched.
        expect_colour(image, 1, 1, {0, 1, 0, 1});
    }
}

TEST_F(RenderGl, SkyClearShadesFromHorizonToTop) {
    const Color top{0, 0, 1, 1}, horizon{1, 1, 1, 1};
    struct Case {
        float pitch;  // degrees about x: positive looks down
        Color centre;
    };
    // Looking straight down gives the horizon colour too: the blend towards the top colour starts
    // at the horizon and does not run below it.
    for (const Case& c : {Case{-90, top}, Case{90, horizon}, Case{0, horizon}}) {
        RenderFrame f;
        CameraView cam = front_camera(64, 64, CameraView::Clear::Sky);
        cam.view = look_view(Vec3(0.0f), glm::angleAxis(glm::radians(c.pitch), Vec3(1, 0, 0)));
        cam.sky_top = top;
        cam.sky_horizon = horizon;
        f.cameras.push_back(cam);
        // The wider tolerance allows for pixel (32, 32) lying half a pixel off the view axis,
        // where the blend has already begun to move.
        expect_colour(draw(f, 64, 64), 32, 32, c.centre, 0.05f);
    }
}

TEST_F(RenderGl, FillAmountShowsPartOfImage) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        Vec2 shown, hidden;  // pixels in the 100 x 100 quad
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, {25, 50}, {75, 50}},
        {FillMethod::Horizontal, 1, true, {75, 50}, {25, 50}},
        {FillMethod::Vertical, 0, true, {50, 75}, {50, 25}},   // from the bottom
        {FillMethod::Vertical, 1, true, {50, 25}, {50, 75}},   // from the top
        {FillMethod::Radial360, 2, true, {75, 25}, {25, 25}},  // from the top, clockwise
        {FillMethod::Radial360, 2, false, {25, 25}, {75, 25}},
    };
    for (const Case& c : cases) {
        // There is no camera in this frame, so the part of the quad that is not filled reads as
        // black.
        RenderFrame f;
        UiQuad q;
        q.rect = Vec4(0, 0, 100, 100);
        // A quarter turn for the radial fill, half for the straight ones. From the top, a quarter
        // clockwise covers the upper right quadrant, where (75, 25) lies; anticlockwise it covers
        // the upper left.
        q.fill = UiFill{c.method, c.method == FillMethod::Radial360 ? 0.25f : 0.5f, c.origin,
                        c.clockwise};
        f.ui.emplace_back(q);
        const Image image = draw(f, 100, 100);
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        expect_colour(image, static_cast<int>(c.shown.x), static_cast<int>(c.shown.y),
                      {1, 1, 1, 1});
        expect_colour(image, static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y),
                      {0, 0, 0, 1});
    }
    // Exactly half: 50 of 100 columns.
    RenderFrame f;
    UiQuad q;
    q.rect = Vec4(0, 0, 100, 10);
    q.fill = UiFill{FillMethod::Horizontal, 0.5f, 0, true};
    f.ui.emplace_back(q);
    const Image image = draw(f, 100, 10);
    // Columns 49 and 50 lie on either side of the boundary, so a fill one pixel too long or too
    // short fails.
    expect_colour(image, 49, 5, {1, 1, 1, 1});
    expect_colour(image, 50, 5, {0, 0, 0, 1});
}

TEST_F(RenderGl, GlyphRunTakesAlphaFromAtlasAndHonoursClip) {
    // A 4 x 2 atlas: left half opaque, right half clear.
    auto atlas = std::make_shared<Texture>();
    atlas->width = 4;
    atlas->height = 2;
    atlas->format = TextureFormat::Alpha8;
    // Point sampling keeps the opaque and clear halves from blending where they meet.
    atlas->filter = TextureFilter::Point;
    // Two rows of four bytes, one alpha value per texel.
    atlas->pixels = {255, 255, 0, 0, 255, 255, 0, 0};
    RenderFrame f;
    UiGlyphRun run;
    run.atlas = atlas;
    // Glyph corners are relative to this point: the third glyph, from x = 40 to 50 and y = 0 to
    // 30, lands on columns 50 to 59 and rows 10 to 39.
    run.origin = Vec2(10, 10);
    run.color = Color{1, 1, 0, 1};
    run.clip = Vec4(0, 0, 100, 25);  // cuts the third glyph's lower half
    const GlyphQuad glyphs[] = {
        {0, 0, 10, 10, 0.0f, 0, 0.5f, 1},   // opaque texels
        {20, 0, 30, 10, 0.5f, 0, 1.0f, 1},  // clear texels
        {40, 0, 50, 30, 0.0f, 0, 0.5f, 1},  // opaque, partly clipped
    };
    f.add_glyph_run(run, glyphs);
    const Image image = draw(f, 64, 48);
    expect_colour(image, 15, 15, {1, 1, 0, 1});
    expect_colour(image, 35, 15, {0, 0, 0, 1});
    // Row 20 is above the clip's lower edge at 25 and row 30 below it, both within the same glyph.
    expect_colour(image, 55, 20, {1, 1, 0, 1});
    expect_colour(image, 55, 30, {0, 0, 0, 1});
    // The clear glyph and the clipped one still count, as both are drawn.
    EXPECT_EQ(stats().ui_instances, 3u);
    EXPECT_EQ(stats().draw_calls, 1u);  // one atlas: one draw
}

TEST_F(RenderGl, PostEffectTintsCameraImage) {
    Material night_vision, copy;
    night_vision.shader = Shader::NightVision;
    night_vision.floats.set("_Progress", 1.0f);
    night_vision.floats.set("_Strength", 0.0f);  // no grain: steady values
    copy.shader = Shader::Copy;
    // The plain copy serves as a control: if passing the image through an effect altered it, the
    // copy would show that apart from the tint.
    for (const Material* effect : {&night_vision, &copy}) {
        RenderFrame f;
        f.cameras.push_back(front_camera(64, 64, CameraView::Clear::Color, {0.4f, 0.4f, 0.4f, 1}));
        f.cameras.back().post_effect = effect;
        const Color c = draw(f, 64, 64).pixel(32, 32);
        if (effect == &copy) {
            EXPECT_NEAR(c.r, 0.4f, 0.02f);
            EXPECT_NEAR(c.g, 0.4f, 0.02f);
        } else {
            // The input is an even grey of 0.4, so green exceeding twice the red and the blue must
            // come from the effect. Only the relation is checked, not exact output values.
            EXPECT_GT(c.g, 0.3f);
            EXPECT_GT(c.g, c.r * 2.0f);
            EXPECT_GT(c.g, c.b * 2.0f);
        }
    }
}

TEST_F(RenderGl, SameMeshAndMaterialDrawAsOneInstancedCall) {
    const Mesh box = make_test_box();
    Material a, b;
    RenderFrame f;
    // Shadows are off at this level, so the draw count covers the visible meshes alone.
    f.quality = 3;
    f.cameras.push_back(front_camera(64, 64));
    for (int i = 0; i < 100; ++i) {
        // A 10 by 10 grid from -4.5 to 4.5. At z = 20 the view reaches about 11.5 either way, so
        // none of these boxes is culled.
        const Vec3 at(static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 20.0f);
        // The materials alternate, so merging only neighbours in the list would still need 100
        // draws. Grouping by mesh and material needs 2.
        f.meshes.push_back(
            MeshDraw{&box, i % 2 ? &a : &b, placed(at, Vec3(0.5f)), Color{}, 0, true});
    }
    f.meshes.push_back(MeshDraw{&box, &a, placed({0, 0, -5}), Color{}, 0, true});  // behind: culled
    draw(f, 64, 64);
    EXPECT_EQ(stats().draw_calls, 2u);
    EXPECT_EQ(stats().mesh_instances, 100u);
}

TEST_F(RenderGl, TransparentMeshesBlendBackToFront) {
    const Mesh box = make_test_box();
    Material near_red, far_blue;
    near_red.shader = far_blue.shader = Shader::UnlitTransparent;
    near_red.color = Color{1, 0, 0, 0.5f};
    far_blue.color = Color{0, 0, 1, 0.5f};
    RenderFrame f;
    f.cameras.push_back(front_camera(64, 64));
    // Listed near first: drawn in list order the far one would end on top.
    f.meshes.push_back(MeshDraw{&box, &near_red, placed({0, 0, 3}), Color{}, 0, false});
    f.meshes.push_back(MeshDraw{&box, &far_blue, placed({0, 0, 6}), Color{}, 0, false});
    const Color c = draw(f, 64, 64).pixel(32, 32);
    // Blue over black gives 0.5 blue; red over that gives 0.5 red and halves the blue to 0.25.
    // List order would swap the two results. Each box must also blend just one face, as two would
    // give red 0.75.
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_NEAR(c.b, 0.25f, 0.03f);
}

TEST_F(RenderGl, ChangedMeshVersionIsUploadedAgain) {
    Mesh box = make_test_box();
    Material white;
    white.shader = Shader::Unlit;
    RenderFrame f;
    f.cameras.push_back(front_camera(64, 64));
    f.meshes.push_back(MeshDraw{&box, &white, placed({0, 0, 4}), Color{}, 0, false});
    expect_colour(draw(f, 64, 64), 32, 32, {1, 1, 1, 1});
    // At z = 4 the view is only about 2.3 wide to each side, so a shift of 10 takes the box out of
    // the image.
    for (Vec3& v : box.vertices) v.x += 10.0f;  // out of view
    // Marks the vertices as changed since the upload. Editing them directly does not do so by
    // itself.
    box.changed();
    expect_colour(draw(f, 64, 64), 32, 32, {0, 0, 0, 1});
    // The renderer outlives this local mesh, so it is told to let go of it while the address is
    // still valid.
    renderer().forget_mesh(&box);
}

TEST_F(RenderGl, RenderTargetCameraFeedsTextureOfLaterDraws) {
    const Mesh box = make_test_box();
    auto shows_target = std::make_shared<Texture>();
    shows_target->width = shows_target->height = 16;
    // The number ties this texture to the camera whose target has the same id. No pixels are
    // supplied here; that camera draws them.
    shows_target->render_target = 7;
    Material screen;
    screen.shader = Shader::Unlit;
    screen.texture = shows_target;
    RenderFrame f;
    CameraView to_texture = front_camera(16, 16, CameraView::Clear::Color, {1, 0, 1, 1});
    to_texture.target = RenderTarget{7, 16, 16};
    // Admits no layer, so the target holds just the magenta clear colour, and the box that shows
    // the texture is not drawn into it.
    to_texture.culling_mask = 0;
    to_texture.depth = 5;  // still drawn before the screen camera whose box shows it
    // The camera that fills the texture comes second here and has the higher depth, so neither
    // list order nor depth alone would draw it in time.
    f.cameras = {front_camera(64, 64, CameraView::Clear::Color, {0, 0, 0, 1}), to_texture};
    f.meshes.push_back(MeshDraw{&box, &screen, placed({0, 0, 4}), Color{}, 0, false});
    UiQuad q;  // the interface can show it too
    q.rect = Vec4(0, 0, 8, 8);
    q.texture = shows_target;
    f.ui.emplace_back(q);
    const Image image = draw(f, 64, 64);
    expect_colour(image, 32, 32, {1, 0, 1, 1});
    expect_colour(image, 4, 4, {1, 0, 1, 1});
    expect_colour(image, 60, 60, {0, 0, 0, 1});
}

TEST_F(RenderGl, LinesAndParticlesDrawWhereTheyAre) {
    Material green;
    green.shader = Shader::UnlitTransparent;
    green.color = Color{0, 1, 0, 1};
    RenderFrame f;
    f.cameras.push_back(front_camera(64, 64));
    LineDraw line;
    line.material = &green;
    line.start_width = line.end_width = 0.3f;
    // At z = 5 the view reaches 2.89 to each side, so the line runs past both edges and covers
    // column 10 as well as the middle.
    const Vec3 points[] = {{-3, 1, 5}, {0, 1, 5}, {3, 1, 5}};  // above the centre
    f.add_line(line, points);
    f.begin_particles(nullptr, 0);  // white, additive
    f.add_particle(ParticleDraw{{0, -1, 5}, 0.5f, Color{1, 1, 1, 1}, 0});
    const Image image = draw(f, 64, 64);
    // y = +1 at z = 5 with a 60 degree field of view: 0.173 of the half height up.
    const int line_row =
        32 - static_cast<int>(std::lround(32 * (1.0f / (5.0f * std::tan(glm::radians(30.0f))))));
    // 32 * 1 / 2.887 = 11.08 rounds to 11, which puts the line on row 21. The particle, as far
    // below the centre, is on row 64 - 21 = 43.
    expect_colour(image, 32, line_row, {0, 1, 0, 1});
    expect_colour(image, 10, line_row, {0, 1, 0, 1});
    expect_colour(image, 32, 64 - line_row, {1, 1, 1, 1});
    expect_colour(image, 32, 32, {0, 0, 0, 1});
}

TEST_F(RenderGl, QualityLevelsChangeShadowsAndParticleBudget) {
    const Mesh box = make_test_box();
    Material grey;
    grey.color = Color{0.8f, 0.8f, 0.8f, 1};
    RenderFrame f;
    CameraView cam = front_camera(64, 64);
    // Six metres up, six back and tilted down by 45 degrees, so the view axis meets the ground at
    // the origin.
    cam.view = look_view(Vec3(0, 6, -6), glm::angleAxis(glm::radians(45.0f), Vec3(1, 0, 0)));
    f.cameras.push_back(cam);
    f.light.sun_direction = Vec3(0, -1, 0);
    f.light.ambient = Color{0.2f, 0.2f, 0.2f, 1};
    f.meshes.push_back(
        MeshDraw{&box, &grey, placed({0, -0.5f, 0}, Vec3(20, 1, 20)), Color{}, 0, true});
    // The slab reaches from z = -1.5 to 1.5 at a height of 2. The view axis passes that height at
    // z = -2, in front of it, so the camera sees the shadowed ground without the slab in the way.
    f.meshes.push_back(
        MeshDraw{&box, &grey, placed({0, 2, 0}, Vec3(3, 0.2f, 3)), Color{}, 0, true});
    f.begin_particles(nullptr, 0);
    // More than the lowest quality level admits, tiny, and placed well away from the pixel that is
    // compared.
    for (int i = 0; i < 200; ++i) f.add_particle(ParticleDraw{{0, 1, 20}, 0.01f, Color{}, 0});

    // The camera looks down at the origin: the ground under the slab is at the centre.
    f.quality = 3;
    const Color unshadowed = draw(f, 64, 64).pixel(32, 33);
    EXPECT_EQ(stats().particles, 200u);
    f.quality = 5;
    const Color shadowed = draw(f, 64, 64).pixel(32, 33);
    EXPECT_GT(stats().shadow_casters, 0u);
    f.quality = 0;
    draw(f, 64, 64);
    // The lowest level keeps 64 of the 200 particles, while level 3 above kept them all.
    EXPECT_EQ(stats().particles, 64u);

    EXPECT_GT(unshadowed.r, 0.7f);
    // In shadow only the ambient part remains: 0.8 * 0.2 = 0.16.
    EXPECT_NEAR(shadowed.r, 0.8f * 0.2f, 0.05f);
}

// Ground drawn as terrain is (a height field, open below, shadowing from the faces turned
// from the sun): a steep ridge along z, 4 m high, under a sun 30 degrees up from -x.
TEST_F(RenderGl, ATerrainRidgeShadowsTheGroundBehindItAndNotTheLitSide) {
    Mesh field;
    // A flat top from x = -1 to 1, falling to the ground within one metre on either side.
    const auto height = [](int x) { return std::abs(x) <= 1 ? 4.0f : 0.0f; };
    for (int z = -10; z <= 10; ++z) {
        for (int x = -10; x <= 10; ++x) {
            field.vertices.emplace_back(x, height(x), z);
            // The height difference between the two neighbours over 2 m. At x = 1 it is (0 - 4) *
            // 0.5 = -2, so the normal leans towards +x, down the slope.
            const float slope = (height(x + 1) - height(x - 1)) * 0.5f;
            field.normals.push_back(glm::normalize(Vec3(-slope, 1, 0)));
            field.uvs.emplace_back(0, 0);
        }
    }
    for (uint32_t z = 0; z < 20; ++z) {
        for (uint32_t x = 0; x < 20; ++x) {
            // Vertices were added row by row with 21 to a row, so the index is z * 21 + x, and the
            // next row is 21 further on.
            const uint32_t a = z * 21 + x, b = a + 21;  // b is a step along +z
            // The same winding as the test box: cross(b - a, b + 1 - a) is cross((0, 0, 1), (1, 0,
            // 1)) = (0, 1, 0) on flat ground, pointing up.
            for (uint32_t i : {a, b, b + 1, a, b + 1, a + 1}) field.triangles.push_back(i);
        }
    }
    Material grey;
    grey.color = Color{0.8f, 0.8f, 0.8f, 1};
    RenderFrame f;
    CameraView cam = front_camera(64, 64);  // 20 m up, looking down: x right, z up the screen
    // From 20 m the view reaches 11.55 m to each side, or 2.77 pixels per metre. The points at x =
    // 5 and x = -5 therefore fall on columns 46 and 18.
    cam.view = look_view(Vec3(0, 20, 0), glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
    f.cameras.push_back(cam);
    // Travels towards +x and down, so the shadow falls on the +x side. Its length is 4 / tan(30) =
    // 6.9 m.
    f.light.sun_direction = Vec3(std::cos(glm::radians(30.0f)), -std::sin(glm::radians(30.0f)), 0);
    f.light.ambient = Color{0.2f, 0.2f, 0.2f, 1};
    MeshDraw ground{&field, &grey, Mat4(1.0f), Color{}, 0, true};
    // Under this sun the ridge's +x slope faces away from the light and casts the shadow. The lit
    // faces stay out of it, so they do not darken themselves.
    ground.shadow_from_back_faces = true;
    f.meshes.push_back(ground);
    f.quality = 5;
    const Image image = draw(f, 64, 64);
    // 5 m behind the ridge (its shadow reaches 6.9 m) and 5 m before it, in the sun.
    EXPECT_NEAR(image.pixel(46, 32).r, 0.8f * 0.2f, 0.05f);
    // Flat ground under a sun 30 degrees up receives sin(30) = 0.5 of it, so the lit side reads
    // 0.56 against 0.16 in shadow.
    EXPECT_NEAR(image.pixel(18, 32).r, 0.8f * (0.2f + 0.5f), 0.05f);
    EXPECT_GT(stats().shadow_casters, 0u);
}

// Each way of getting a context without a display draws (EGL first, SDL's offscreen
// driver where EGL fails).
TEST(RenderOffscreen, EveryBackendDraws) {
    for (OffscreenBackend backend : {OffscreenBackend::Egl, OffscreenBackend::SdlOffscreen}) {
        std::string error;
        // Builds its own context for each backend, outside the shared fixture, so a backend that
        // cannot start fails this test instead of skipping it.
        auto context = OffscreenContext::create(32, 16, error, backend);
        ASSERT_TRUE(context) << error;
        {
            // The inner scope ends the renderer before its context. The image stays readable
            // afterwards, since the framebuffer belongs to the context.
            GlRenderer renderer;
            RenderFrame f;
            f.cameras.push_back(front_camera(32, 16, CameraView::Clear::Color, {0, 1, 0, 1}));
            renderer.render(f, 32, 16, context->framebuffer());
        }
        // The last pixel of a 32 by 16 image, so the clear must have reached the far corner.
        expect_colour(read_pixels(context->framebuffer(), 32, 16), 31, 15, {0, 1, 0, 1});
    }
}

}  // namespace
}  // namespace engine::render
