// The interface presented as renderer items: canvases, right-to-left texts and the GUI.
#include "platform/ui_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "platform/text/utf8.h"
#include "engine/registry.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/screenshot.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "platform/RtlText.h"

#include "game_assets.h"

namespace platform {
void register_components();
namespace {

namespace render = engine::render;

// Draws a blue square through the immediate-mode GUI.
struct GuiSquare : engine::Component {
    // Shared with the pixel test, which samples inside this same rect.
    static constexpr engine::Rect rect{40, 60, 20, 20};
    void on_gui(engine::Gui& g) {
        // Made on the first GUI pass and kept, so later passes draw the same texture. One texel is
        // enough, as it is stretched over the rect.
        static const render::TextureRef blue =
            std::make_shared<const render::Texture>(render::Texture::solid(1, 1, {0, 0, 1, 1}));
        g.draw_texture(rect, blue);
    }
};

// A base of the fixture, so it is constructed before the fixture's members: the component types
// are known before the world is built and before a scene names them. It runs again for each test,
// so registration has to tolerate repeats.
struct Registered {
    Registered() {
        engine::register_engine_components();
        register_components();
        engine::registry().add<GuiSquare>("UiPresenterGuiSquare");
    }
};

constexpr int screen_w = 320, screen_h = 160;

class UiPresenterTest : public ::testing::Test, Registered {
protected:
    UiPresenterTest() : world(game_assets()) {
        engine::install_headless(world);
        // The same size that present() passes to the presenter, so input and drawing agree on the
        // screen.
        world.service<engine::Input>()->set_screen_size(screen_w, screen_h);
    }

    // A pixel-sized canvas with its children, laid out by a step.
    void load_canvas(const std::string& children) {
        // The children are spliced in as raw JSON: objects separated by commas, with none after
        // the last. The step afterwards lays them out, so rects are read only once this has run.
        world.load_objects(R"([{"name": "Canvas", "components": [{"type": "Canvas", "ui_scale_mode": 0}],
                                "children": [)" + children + "]}]");
        world.step();
    }
    engine::Rect rect_of(const char* name) {
        return world.object(name).get_component<engine::RectTransform>()->world_rect();
    }
    RtlText& rtl(const char* name) { return *world.object(name).get_component<RtlText>(); }

    const UiPresenter::DrawnText& drawn(const char* name) const {
        // Searches the texts recorded by the latest present(), so call that first. A name that was
        // not drawn throws, which fails the test, since there is no object to return a reference
        // to.
        for (const auto& t : presenter.last_texts())
            if (t.object && t.object->name() == name) return t;
        throw std::runtime_error(std::string("not drawn: ") + name);
    }

    void present() {
        // One frame object serves the whole test; without the clear, a second present() could add
        // its items to those of the first.
        frame.clear();
        presenter.present(world, frame, screen_w, screen_h);
    }

    engine::testing::World world;
    UiPresenter presenter;
    render::RenderFrame frame;
};

std::string text_object(const char* name, const char* type, const char* text, float x = 0, float y = 0) {
    // The strings go into the JSON unescaped, so they must contain no quotes or backslashes. No
    // alignment is written, which leaves each type its default. The colour is black so that the
    // pixel test can tell text from everything else.
    return R"({"name": ")" + std::string(name) + R"(", "components": [
        {"type": "RectTransform", "anchored_position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size_delta": [180, 60]},
        {"type": ")" + type + R"(", "text": ")" + text + R"(", "font_size": 28, "color": [0, 0, 0, 1]}]})";
}

// Glyphs of a drawn text, left to right on screen.
std::vector<text::ShapedGlyph> glyphs_of(const UiPresenter::DrawnText& t) {
    std::vector<text::ShapedGlyph> out;
    // A text without a layout counts as having no glyphs.
    if (!t.layout) return out;
    // The lines are joined one after another, so the left-to-right order holds only for a text of
    // one line.
    for (const auto& line : t.layout->lines)
        out.insert(out.end(), line.shaped.glyphs.begin(), line.shaped.glyphs.end());
    return out;
}

// ---------------------------------------------------------------- drawn pixels

class UiPresenterGl : public UiPresenterTest {
protected:
    // Context and renderer are shared by the suite. If no context can be created, the reason is
    // kept and the pointer stays null, which makes SetUp skip the tests instead of failing them on
    // a machine without OpenGL.
    static void SetUpTestSuite() {
        std::string error;
        context_ = render::OffscreenContext::create(screen_w, screen_h, error).release();
        if (!context_) {
            skip_reason_ = new std::string(error);
            return;
        }
        renderer_ = new render::GlRenderer();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the context its GL objects belong to still exists. After
        // a failed creation these pointers are null, and deleting null does nothing.
        delete renderer_;
        delete context_;
        delete skip_reason_;
        // Nulled so that a repeated run of the suite in one process starts from the same state.
        renderer_ = nullptr;
        context_ = nullptr;
        skip_reason_ = nullptr;
    }
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no OpenGL context: " << *skip_reason_;
        context_->make_current();
    }
    render::Image draw() {
        present();
        // The camera is added after present(), which clears the frame. Its white clear gives the
        // interface a known bright background, against which only dark pixels need explaining.
        render::CameraView white;
        white.clear = render::CameraView::Clear::Color;
        white.clear_color = {1, 1, 1, 1};
        frame.cameras.push_back(white);
        renderer_->render(frame, screen_w, screen_h, context_->framebuffer());
        return render::read_pixels(context_->framebuffer(), screen_w, screen_h);
    }

    static inline render::OffscreenContext* context_ = nullptr;
    static inline render::GlRenderer* renderer_ = nullptr;
    static inline std::string* skip_reason_ = nullptr;
};

TEST_F(UiPresenterGl, DrawsTheImageTheRightAlignedPersianTextAndTheGuiOnTop) {
    load_canvas(R"({"name": "Photo", "components": [
                      {"type": "RectTransform", "anchored_position": [-100, 0], "size_delta": [80, 60]},
                      {"type": "Image", "color": [1, 0, 0, 1]}]},
                   {"name": "Gui", "components": [{"type": "UiPresenterGuiSquare"}]},)" +
                text_object("Caption", "RtlText", "سلام دنیا ۱۲۳", 60, 0));
    const render::Image image = draw();
    const engine::Rect photo = rect_of("Photo"), caption = rect_of("Caption");

    // Rects and image pixels share origin and scale here, so a point of a rect indexes the image
    // directly.
    auto colour_at = [&](float x, float y) { return image.pixel(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_EQ(colour_at(photo.x + 5, photo.y + 5), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(colour_at(GuiSquare::rect.x + 5, GuiSquare::rect.y + 5), (engine::Color{0, 0, 1, 1}))
        << "the GUI draws over the canvas";

    int ink = 0, leftmost = screen_w, rightmost = -1, stray = 0;
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x) {
            const engine::Color c = image.pixel(x, y);
            // Keeps only dark pixels. White, the red photo and the blue square each have a channel
            // at 1 and are skipped, as is a text edge blended half with white, at 0.5. What passes
            // should be the black caption.
            if (c.r > 0.4f || c.g > 0.4f || c.b > 0.4f) continue;
            if (!caption.contains({static_cast<float>(x), static_cast<float>(y)})) {
                ++stray;
                continue;
            }
            ++ink;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    EXPECT_GT(ink, 150) << "dark text pixels inside the caption's rect";
    EXPECT_EQ(stray, 0);
    // Ink must come within 8 pixels of the right edge and leave more than 20 free on the left, so
    // a text that merely filled its rect would not pass as right aligned.
    EXPECT_GT(rightmost, caption.x_max() - 8) << "Persian sits on the right by default";
    EXPECT_GT(leftmost, caption.x + 20);
}

// ---------------------------------------------------------------- shaping and strings

TEST_F(UiPresenterTest, RightToLeftTextJoinsAndRunsRightToLeftWhilePlainTextDrawsAsGiven) {
    load_canvas(text_object("Greeting", "RtlText", "سلام") + "," + text_object("Plain", "Text", "سلام", 0, 60) + "," +
                text_object("Score", "RtlText", "امتیاز 120 ۴۵", 0, -60));
    present();

    // Plain text: one nominal glyph per code point, in logical order.
    const std::u32string letters = U"سلام";
    const auto plain = glyphs_of(drawn("Plain"));
    ASSERT_EQ(plain.size(), letters.size());
    for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(plain[i].glyph_id, plain[i].face->nominal_glyph(letters[i]));

    // Right to left: the last letter leftmost; seen, lam and alef take joined forms (mim
    // follows a non-joining alef and stays isolated).
    const auto joined = glyphs_of(drawn("Greeting"));
    // One glyph per letter: lam and alef are not merged into a ligature, so each cluster below
    // stands for a single letter.
    ASSERT_EQ(joined.size(), letters.size());
    // A cluster is the letter's index in the logical string: seen 0, lam 1, alef 2, mim 3.
    EXPECT_EQ(joined.front().cluster, 3u);
    for (const auto& g : joined) {
        if (g.cluster < 3) {
            EXPECT_NE(g.glyph_id, g.face->nominal_glyph(letters[g.cluster])) << "letter " << g.cluster;
        }
    }

    // Numbers keep their left-to-right order inside; Western and Persian digits both draw
    // (Persian ones may take their local forms, so they are found by position).
    const std::u32string score_text = U"امتیاز 120 ۴۵";
    const auto score = glyphs_of(drawn("Score"));
    // Gives a character's pen position by adding the advances of the glyphs to its left. It looks
    // for the first occurrence: alef stands at 0 and 4 in the string, and the one at 0 is meant. A
    // missing glyph records a failure and returns -1.
    auto x_of = [&](char32_t c) {
        const size_t cluster = score_text.find(c);
        float x = 0;
        for (const auto& g : score) {
            if (g.cluster == cluster) return x;
            x += g.x_advance;
        }
        ADD_FAILURE() << "no glyph for U+" << std::hex << static_cast<uint32_t>(c);
        return -1.0f;
    };
    // From left to right the screen shows the Persian number, then 120, then the word: the runs go
    // right to left while the digits inside each number do not.
    EXPECT_LT(x_of(U'1'), x_of(U'2'));
    EXPECT_LT(x_of(U'2'), x_of(U'0'));
    EXPECT_LT(x_of(U'۴'), x_of(U'۵'));
    EXPECT_LT(x_of(U'۵'), x_of(U'1')) << "the later number further left";
    EXPECT_LT(x_of(U'0'), x_of(U'ا')) << "the word on the right";
    for (const auto& g : score) EXPECT_NE(g.glyph_id, 0u) << "no missing-glyph boxes";
}

TEST_F(UiPresenterTest, RtlTextIsACanvasTextHoldingItsStringExactlyAsSet) {
    load_canvas(text_object("Label", "RtlText", ""));
    RtlText& label = rtl("Label");
    // The scene sets no alignment, so this is the component's own default.
    EXPECT_EQ(label.alignment, engine::TextAnchor::MiddleRight);
    // The last sample is written in presentation forms with a trailing space, so normalising or
    // trimming the string would show.
    for (const char* s : {"مرحله سوم", "۱۲۳۴۵", "-120", "سکه: 250 ۳", "Level ۲ مرحله", "ﺪﯾﺮﺧ "}) {
        label.set_text(s);
        present();
        EXPECT_EQ(label.text(), s);
        EXPECT_EQ(drawn("Label").text, s) << "the renderer reads the logical string";
    }
    label.set_number(-42);
    EXPECT_EQ(label.value(), -42);
}

// ---------------------------------------------------------------- steady frames

TEST_F(UiPresenterTest, SteadyFrameReusesLayoutsAndTheAtlas) {
    load_canvas(text_object("A", "RtlText", "سلام") + "," + text_object("B", "Text", "12", 0, 60));
    present();
    // A copy, because the next present() changes the presenter's own counters.
    const UiTextCache::Stats first = presenter.text_stats();
    const uint32_t atlas_version = presenter.glyph_atlas()->version;
    const std::vector<render::GlyphQuad> glyphs = frame.glyphs;
    ASSERT_EQ(first.layouts, 2u);

    present();
    EXPECT_EQ(presenter.text_stats().layouts, first.layouts) << "nothing reshaped";
    // Two texts on screen, so an unchanged frame adds two hits and no layout.
    EXPECT_EQ(presenter.text_stats().hits, first.hits + 2);
    EXPECT_EQ(presenter.glyph_atlas()->version, atlas_version) << "no atlas upload";
    ASSERT_EQ(frame.glyphs.size(), glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(frame.glyphs[i].x0, glyphs[i].x0);

    // The new word brings letter shapes the atlas has not held yet, which is what moves its
    // version. B is unchanged and needs no new layout, so the count goes from 2 to 3.
    rtl("A").set_text("سلام دوست");
    present();
    EXPECT_EQ(presenter.text_stats().layouts, first.layouts + 1) << "only the changed text";
    EXPECT_NE(presenter.glyph_atlas()->version, atlas_version) << "its new glyphs uploaded";
}

// Every quad of the text covers inked texels of the atlas texture as uploaded.
bool quads_show_glyphs(const UiTextCache& cache, const UiTextLayout& laid) {
    const render::Texture& atlas = *cache.atlas_texture();
    // Turns the texture coordinates back into texels and looks for one with alpha above 0. A quad
    // that outlived an atlas reset can point at emptied space and is caught here. A layout with no
    // quads also returns false, so an empty result cannot pass.
    for (const render::GlyphQuad& q : laid.quads) {
        int ink = 0;
        for (int y = static_cast<int>(q.v0 * atlas.height); y < static_cast<int>(q.v1 * atlas.height); ++y)
            for (int x = static_cast<int>(q.u0 * atlas.width); x < static_cast<int>(q.u1 * atlas.width); ++x)
                ink += atlas.pixel(x, y).a > 0;
        if (ink == 0) return false;
    }
    return !laid.quads.empty();
}

TEST(UiPresenterTextCache, FullAtlasIsEmptiedAndThisFramesTextsRebuilt) {
    UiTextCache cache({}, 256);  // holds one of these texts, not both
    const UiTextRequest first{"ابپت", 100, 0, text::Alignment::Left, true};
    const UiTextRequest second{"جچحخ", 100, 0, text::Alignment::Left, true};
    std::vector<const UiTextLayout*> out;
    auto show = [&](const UiTextRequest& r) {
        // Each call stands for a frame with this one text, so the text shown before is no longer
        // in use when room runs out.
        cache.prepare({&r, 1}, out);
        return out.at(0) && quads_show_glyphs(cache, *out.at(0));
    };
    EXPECT_TRUE(show(first));
    EXPECT_EQ(cache.stats().atlas_resets, 0u);
    EXPECT_TRUE(show(second));
    EXPECT_EQ(cache.stats().atlas_resets, 1u);
    // The first layout is still cached, but its quads refer to atlas contents that have since been
    // emptied, so they must be made again.
    EXPECT_TRUE(show(first)) << "rebuilt under the new atlas, not left pointing at lost glyphs";
    // Three calls but two layouts: the return to the first text repeats no shaping.
    EXPECT_EQ(cache.stats().layouts, 2u) << "layouts outlive the atlas";
}

// A typed text grows from the layout it had a frame before, and draws as a fresh one would;
// a shorter text still on the screen beside the longer one keeps its own layout.
TEST(UiPresenterTextCache, AGrowingTextTakesOverItsShorterLayoutAndDrawsTheSame) {
    UiTextCache cache;
    const std::string full = "ستون دشمن در جاده دره پیش می‌آید؛ پیش از رسیدن به پاسگاه آن را نابود کنید.";
    // Cut by code point, since cutting the UTF-8 bytes could split a letter.
    const std::u32string letters = text::utf8_to_utf32(full);
    std::vector<const UiTextLayout*> out;
    for (size_t n = 1; n <= letters.size(); ++n) {
        const std::string shown = text::utf32_to_utf8(letters.substr(0, n));
        const UiTextRequest r{shown, 26, 200, text::Alignment::Right, true};
        cache.prepare({&r, 1}, out);
    }
    // The one-letter text has nothing to grow from, so there is one growth fewer than there are
    // letters.
    EXPECT_EQ(cache.stats().grown, letters.size() - 1);
    EXPECT_EQ(cache.size(), 1u) << "each shorter text has grown into the next";
    // A cache that has never seen the shorter texts gives the reference result.
    UiTextCache fresh;
    const UiTextRequest whole{full, 26, 200, text::Alignment::Right, true};
    std::vector<const UiTextLayout*> fresh_out;
    fresh.prepare({&whole, 1}, fresh_out);
    ASSERT_EQ(out.at(0)->quads.size(), fresh_out.at(0)->quads.size());
    for (size_t i = 0; i < out[0]->quads.size(); ++i) {
        EXPECT_FLOAT_EQ(out[0]->quads[i].x0, fresh_out[0]->quads[i].x0) << i;
        // With y0 compared as well as x0, a line broken at a different place would show.
        EXPECT_FLOAT_EQ(out[0]->quads[i].y0, fresh_out[0]->quads[i].y0) << i;
    }

    const UiTextRequest both[] = {{"ستون", 26, 200, text::Alignment::Right, true},
                                  {"ستون دشمن", 26, 200, text::Alignment::Right, true}};
    cache.prepare(both, out);
    ASSERT_NE(out.at(0), nullptr);
    EXPECT_FALSE(out[0]->quads.empty()) << "the shorter one, still shown, keeps its layout";
}

// ---------------------------------------------------------------- textures by id

TEST_F(UiPresenterTest, TextureIdsResolveThroughRecipesAndUnknownOnesDrawMagentaLoggedOnce) {
    load_canvas(R"({"name": "Known", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "white"}]},
                   {"name": "Unknown", "components": [{"type": "RectTransform"},
                      {"type": "Image", "sprite": "no_such_texture_for_presenter"}]},
                   {"name": "Outside", "components": [{"type": "RectTransform"},
                      {"type": "Image", "sprite": "../scenes/Splash"}]})");
    engine::LogCapture log;
    // Two frames, so that a message logged per frame would be counted twice below. The frame is
    // cleared in between, which is why it still holds three items.
    present();
    present();
    ASSERT_EQ(frame.ui.size(), 3u);
    const auto& known = std::get<render::UiQuad>(frame.ui[0]);
    ASSERT_TRUE(known.texture);
    EXPECT_GT(known.texture->width, 0);
    // Items follow the order of the children, so 1 and 2 are the two misses. The id that climbs
    // out with .. is treated like one that does not exist: no texture, magenta colour.
    for (size_t i : {1u, 2u}) {
        const auto& missing = std::get<render::UiQuad>(frame.ui[i]);
        EXPECT_FALSE(missing.texture);
        EXPECT_EQ(missing.color, (engine::Color{1, 0, 1, 1}));
    }
    for (const char* id : {"no_such_texture_for_presenter", "../scenes/Splash"})
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [&](const std::string& l) { return l.find(id) != std::string::npos; }),
                  1)
            << id;
}

}  // namespace
}  // namespace platform
