/*
 * Checks where UI rectangles land on the screen and which draw items come out of them. Each test
 * starts from a fresh world with one canvas, then hangs elements below it or loads a scene from
 * JSON, and reads the results back in pixels. Canvas units run upwards while screen pixels run
 * down from the top, at a scale of 1 for 1280 x 720 and 0.75 for 960 x 540.
 */
#include <gtest/gtest.h>

#include "engine/math.h"
#include "engine/ui/collect_ui.h"
#include "engine/ui/graphics.h"
#include "ui_test_world.h"

namespace engine::test {
namespace {

void expect_rect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class CanvasTest : public ::testing::Test {
protected:
    // The world has to be declared first: members are initialised in order, and the two references
    // below point at things created through it.
    UiWorld world;
    SceneObject& canvas_object = world.create("Canvas");
    Canvas& canvas = world.add<Canvas>(canvas_object);

    RectTransform& element(const char* name, SceneObject& parent) {
        return world.add<RectTransform>(world.create(name, &parent));
    }
};

TEST_F(CanvasTest, RectsFollowAnchorsPivotAndSizeAtTheCanvasScale) {
    struct Case {
        const char* name;
        Vec2 anchor_min, anchor_max, pivot, position, size;
        Rect local, at_720, at_540;  // rect(); world_rect() at 1280x720 and at 960x540
    };
    // Anchored at the bottom left, y 20 and height 50 put the top edge at 720 - 20 - 50 = 650
    // pixels. The top strip's anchors span the full width, so its size of -40 is added to 1280,
    // giving 1240. rect() is measured from the pivot, hence y -60 for a pivot on the top edge.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         {-100, -50, 200, 100}, {540, 310, 200, 100}, {405, 232.5f, 150, 75}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
         {0, 0, 100, 50}, {10, 650, 100, 50}, {7.5f, 487.5f, 75, 37.5f}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 60},
         {-620, -60, 1240, 60}, {20, 10, 1240, 60}, {15, 7.5f, 930, 45}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50},
         {-50, -50, 50, 50}, {1225, 5, 50, 50}, {918.75f, 3.75f, 37.5f, 37.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = element(c.name, canvas_object);
        rt.anchor_min = c.anchor_min;
        rt.anchor_max = c.anchor_max;
        rt.pivot = c.pivot;
        rt.anchored_position = c.position;
        rt.size_delta = c.size;
        // No world step comes between setting the size and reading the rects, so the layout has to
        // follow the current screen size by itself.
        world.input().set_screen_size(1280, 720);
        expect_rect(rt.rect(), c.local);
        expect_rect(rt.world_rect(), c.at_720);
        world.input().set_screen_size(960, 540);
        expect_rect(rt.rect(), c.local);  // canvas units do not change with the scale
        expect_rect(rt.world_rect(), c.at_540);
    }
}

TEST_F(CanvasTest, ScaleFactorMatchesWidthOrHeightInBetweenGeometrically) {
    const Vec2 tall(1280, 1440);  // twice the reference height
    // The width ratio is 1 and the height ratio 1440 / 720 = 2. Halfway gives 2 to the power 0.5,
    // about 1.41, where a linear blend would give 1.5.
    const std::pair<float, float> cases[] = {{0, 1}, {1, 2}, {0.5f, std::sqrt(2.0f)}};
    for (auto [match, factor] : cases) {
        canvas.match_width_or_height = match;
        EXPECT_FLOAT_EQ(canvas.scale_factor_for(tall), factor) << match;
    }
    canvas.ui_scale_mode = CanvasScaleMode::ConstantPixelSize;
    canvas.scale_factor = 1.5f;
    EXPECT_FLOAT_EQ(canvas.scale_factor_for(tall), 1.5f);
    canvas.scale_factor = 0;  // guarded
    EXPECT_FLOAT_EQ(canvas.scale_factor_for(tall), 1.0f);
}

TEST_F(CanvasTest, ChildrenLiveInTheirParentsRectWithItsScaleAndRotation) {
    RectTransform& panel = element("Panel", canvas_object);
    panel.size_delta = Vec2(400, 200);
    panel.transform().set_local_scale(Vec3(0.5f, 0.5f, 1));
    RectTransform& corner = element("Corner", panel.object());
    corner.anchor_min = corner.anchor_max = corner.pivot = Vec2(1, 1);
    // The panel's scale of 0.5 halves this to 20 pixels, and the panel's right edge is at 540 +
    // 200 = 740, so the corner starts at x 720.
    corner.size_delta = Vec2(40, 40);
    expect_rect(panel.world_rect(), {540, 310, 200, 100});
    expect_rect(corner.world_rect(), {720, 310, 20, 20});

    // Turned a quarter counter-clockwise about its centre, as it looks on screen.
    panel.transform().set_local_scale(Vec3(1));
    panel.transform().set_local_euler_angles(Vec3(0, 0, 90));
    const PlacedRect placed = panel.layout().placed();
    // Negative because screen y runs down. The placed rect itself stays unturned, 400 x 200 about
    // (640, 360), with the rotation kept beside it.
    EXPECT_NEAR(placed.rotation, -90, 1e-3f);
    expect_rect(placed.rect, {440, 260, 400, 200});
    // Unturned, the rect spans y 260 to 460 and would miss y 210. Turned, it reaches 200 up and
    // down but only 100 sideways, so the next point, 150 to the right, falls outside.
    EXPECT_TRUE(panel.layout().contains(Vec2(640, 360 - 150)));  // 150 up: inside once turned
    EXPECT_FALSE(panel.layout().contains(Vec2(640 + 150, 360)));
}

TEST_F(CanvasTest, SafeAreaFitsItsRectToTheScreensSafeArea) {
    world.input().set_screen_size(960, 540);
    world.input().set_safe_area(Rect{40, 0, 880, 520});  // notch left and right, bar below
    SceneObject& safe = world.create("Safe", &canvas_object);
    RectTransform& rt = world.add<RectTransform>(safe);
    world.add<SafeArea>(safe);
    world.step();
    expect_rect(rt.world_rect(), {40, 0, 880, 520});
}

TEST_F(CanvasTest, CollectsWhatIsShownInDrawOrderWithClipsFillsAndText) {
    world.input().set_screen_size(960, 540);
    world.load_objects(R"([
      {"name": "Top", "components": [{"type": "Canvas", "sort_order": 1}], "children": [
        {"name": "Over", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "ui/over"}]}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Window", "components": [{"type": "RectTransform", "size_delta": [200, 100]},
                                          {"type": "Image"}, {"type": "Mask", "show_mask_graphic": false}],
         "children": [
           {"name": "Gauge", "components": [{"type": "RectTransform", "size_delta": [400, 20]},
              {"type": "Image", "color": [1, 0, 0, 1], "image_type": 3, "fill_method": 0,
               "fill_amount": 0.25, "fill_origin": 1}]},
           {"name": "Score", "components": [{"type": "RectTransform"},
              {"type": "Text", "text": "12", "font_size": 20, "alignment": 4}]},
           {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]}]}]}
    ])");
    std::vector<UiDrawItem> items;
    collect_ui(world, items);
    // Six graphics are loaded; the mask's image, the inactive object and the disabled component
    // drop out. ASSERT, because the items are indexed below.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object->name(), "Gauge");  // the lower sort order first; the mask's own image hidden
    EXPECT_EQ(items[1].object->name(), "Score");
    EXPECT_EQ(items[2].object->name(), "Over");

    const Rect window{480 - 75, 270 - 37.5f, 150, 75};
    expect_rect(items[0].clip, window);
    // The gauge is 400 * 0.75 = 300 pixels wide, twice the window. Its rect is passed on whole,
    // and cutting is left to the clip.
    expect_rect(items[0].rect, {480 - 150, 270 - 7.5f, 300, 15});
    EXPECT_EQ(items[0].fill.method, render::FillMethod::Horizontal);
    EXPECT_EQ(items[0].fill.amount, 0.25f);
    EXPECT_EQ(items[0].fill.origin, 1);
    EXPECT_EQ(items[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(items[0].uv, Vec4(0, 0, 1, 1));

    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "12");
    EXPECT_FLOAT_EQ(items[1].font_size, 15);  // 20 canvas units at 0.75
    EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(items[2].texture_id, "ui/over");
    EXPECT_EQ(items[2].clip, kUnclipped);

    // A second collection has to replace the items, not append to them, and reuse the vector's
    // storage, so repeated calls need not reallocate it.
    const size_t capacity = items.capacity();
    collect_ui(world, items);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(items.capacity(), capacity);
}

}  // namespace
}  // namespace engine::test
