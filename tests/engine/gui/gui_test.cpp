/*
 * Runs a world with the UI installed, queues mouse, key and touch input, steps frames and checks
 * which GUI passes ran, what they recorded and when a button reported a click. The input calls
 * here only queue; the next step turns them into passes, from layout through the events to
 * repaint. One probe component logs its own passes, while a painter runs a callback that the test
 * supplies. The draw list read afterwards is the one left by the latest step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"

namespace engine::test {
namespace {

// Draws a label and a button in every pass and notes what each pass did.
struct GuiProbe : Component {
    Rect button_rect{100, 100, 200, 50};
    // Entry i belongs to the same pass as entry i of grew; clearing one alone loses that pairing.
    std::vector<GuiEventType> passes;
    std::vector<size_t> grew;  // draw commands added by each pass
    std::vector<GuiEventType> clicked_in;

    void on_gui(Gui& gui) {
        passes.push_back(gui.event().type);
        const size_t before = gui.draw_list().size();
        gui.label({10, 10, 100, 20}, "score");
        if (gui.button(button_rect, "Go")) clicked_in.push_back(gui.event().type);
        grew.push_back(gui.draw_list().size() - before);
    }
};

// Draws whatever the test sets up.
struct GuiPainter : Component {
    std::function<void(Gui&)> paint;
    void on_gui(Gui& gui) {
        // An empty std::function throws when called, and the painter exists before its callback is
        // assigned.
        if (paint) paint(gui);
    }
};

struct GuiRegistered {
    GuiRegistered() {
        registry().add<GuiProbe>("GuiProbe");
        registry().add<GuiPainter>("GuiPainter");
    }
};

Input& installed(World& w) {
    install_ui(w);
    return *w.service<Input>();
}

class GuiTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the types are registered, the world exists, the UI
    // is installed, and only then is the probe added. Reordering them breaks this chain.
    GuiRegistered registered_;
    testing::World world;
    Input& input = installed(world);
    GuiProbe& probe = world.add<GuiProbe>(world.create("hud"));
    const std::vector<GuiDrawCommand>& draw_list() { return world.service<GuiSystem>()->draw_list(); }
    Gui& gui() { return world.service<GuiSystem>()->state(); }
};

TEST_F(GuiTest, OnlyTheRepaintPassRecordsAndItsListIsWhatWasDrawn) {
    // An idle frame gives layout and repaint, the first two entries; the press frame adds three
    // more.
    world.step();
    input.move_mouse(Vec2(150, 120));
    input.press_mouse(0);
    world.step();
    // Second frame: layout, the mouse-down, repaint.
    ASSERT_EQ(probe.passes.size(), 5u);
    EXPECT_EQ(probe.grew, (std::vector<size_t>{0, 2, 0, 0, 2}));
    ASSERT_EQ(draw_list().size(), 2u);
    EXPECT_EQ(draw_list()[0].kind, GuiDrawCommand::Kind::Label);
    EXPECT_EQ(draw_list()[0].text, "score");
    EXPECT_EQ(draw_list()[1].kind, GuiDrawCommand::Kind::Button);
    EXPECT_EQ(draw_list()[1].text, "Go");
    // The press landed in the mouse-down pass, yet shows in the repaint command because the button
    // is still held.
    EXPECT_TRUE(draw_list()[1].pressed);
}

TEST_F(GuiTest, OnePassPerEventBetweenLayoutAndRepaint) {
    using T = GuiEventType;
    input.move_mouse(Vec2(5, 5));  // a move with no button held is no event
    input.press_key("a");
    input.press_mouse(0);
    input.move_mouse(Vec2(8, 9));  // a drag
    input.release_key("a");
    input.scroll_mouse(Vec2(0, 1));
    world.step();
    EXPECT_EQ(probe.passes, (std::vector<T>{T::Layout, T::KeyDown, T::MouseDown, T::MouseDrag, T::KeyUp,
                                            T::ScrollWheel, T::Repaint}));
    EXPECT_EQ(gui().passes_last_frame(), 7);
    probe.passes.clear();
    world.step();
    EXPECT_EQ(probe.passes, (std::vector<T>{T::Layout, T::Repaint}));
}

TEST_F(GuiTest, AButtonIsTrueOnceInTheReleasePassOfAPressAndReleaseInsideIt) {
    struct Case {
        const char* name;
        Vec2 press, release;
        size_t clicks;
    };
    const Vec2 inside(150, 120), outside(20, 300);
    const Case cases[] = {
        {"inside, inside", inside, inside, 1},
        {"inside, outside", inside, outside, 0},
        {"outside, inside", outside, inside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe.clicked_in.clear();
        input.move_mouse(c.press);
        input.press_mouse(0);
        world.step();
        // With the button still held this move is a drag, so the third case ends over the button
        // without having started there.
        input.move_mouse(c.release);
        input.release_mouse(0);
        // The extra frames would expose a click reported more than once.
        world.step(3);
        EXPECT_EQ(probe.clicked_in.size(), c.clicks);
        if (c.clicks) {
            EXPECT_EQ(probe.clicked_in[0], GuiEventType::MouseUp);
        }
    }
}

TEST_F(GuiTest, ATouchPressesAButtonLikeTheMouse) {
    // With simulation off, the click can't come from a mouse that follows the finger.
    input.simulate_mouse_with_touches = false;
    input.touch_down(4, Vec2(150, 120));
    world.step();
    input.touch_up(4);
    world.step();
    EXPECT_EQ(probe.clicked_in.size(), 1u);
}

TEST_F(GuiTest, TexturesScaleByModeAndTheMatrixAndColourAreRecorded) {
    // Twice as wide as tall, so a square target makes the three modes differ: fitting scales it to
    // 100 by 50 with 25 above, cropping keeps u from 0.25 to 0.75.
    auto wide = std::make_shared<render::Texture>(render::Texture::solid(200, 100, Color{}));
    world.add<GuiPainter>(world.create("painter")).paint = [&](Gui& g) {
        const Rect square{0, 0, 100, 100};
        g.draw_texture(square, wide, ScaleMode::StretchToFill);
        g.draw_texture(square, wide, ScaleMode::ScaleToFit);
        g.draw_texture(square, wide, ScaleMode::ScaleAndCrop);
        g.color = Color{1, 0, 0, 0.5f};
        g.rotate_around_pivot(90, Vec2(50, 50));
        g.draw_texture(square, wide, Color{1, 1, 1, 0.5f});
        g.depth = -1;  // on top of everything drawn at depth 0
        g.box({0, 0, 10, 10}, "top");
    };
    world.step();
    std::vector<const GuiDrawCommand*> textures;
    // The probe's label and button share this list. The pointers hold only until the list changes,
    // so no step may follow.
    for (const auto& c : draw_list())
        if (c.kind == GuiDrawCommand::Kind::Texture) textures.push_back(&c);
    // The callback runs in the layout pass too, yet just the four repaint draws are recorded.
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_EQ(textures[0]->rect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(textures[1]->rect, (Rect{0, 25, 100, 50}));  // letterboxed
    EXPECT_EQ(textures[2]->uv, Vec4(0.25f, 0, 0.75f, 1));  // the middle half
    EXPECT_NEAR(textures[3]->placed.rotation, 90, 1e-4f);
    EXPECT_NEAR(textures[3]->placed.rect.x, 0, 1e-3f);  // turned about its own centre
    // Tint and colour multiply per channel: alpha 0.5 times 0.5 gives 0.25.
    EXPECT_EQ(textures[3]->color, (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(draw_list().back().kind, GuiDrawCommand::Kind::Box);
    EXPECT_EQ(draw_list().back().text, "top");
}

}  // namespace
}  // namespace engine::test
