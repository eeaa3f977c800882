#pragma once
// The interface canvas and its layout. Canvas units are the screen's pixels divided by
// the canvas's scale factor; inside a canvas y runs up from the bottom left, as the
// authored anchored positions expect. Screen results are pixels from the top left.
#include <cstdint>

#include "engine/describe.h"
#include "engine/gui/gui_types.h"
#include "engine/world.h"

namespace engine {

enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// A screen-space canvas with its scaler. Canvases draw by sort order (then creation
// order); a canvas inside another draws as part of it.
class Canvas : public Component {
public:
    CanvasRenderMode render_mode = CanvasRenderMode::ScreenSpaceOverlay;  // others draw as the overlay
    int sort_order = 0;
    CanvasScaleMode ui_scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    float scale_factor = 1;                  // ConstantPixelSize
    Vec2 reference_resolution{1280, 720};   // ScaleWithScreenSize
    float match_width_or_height = 0;         // 0: follow the width, 1: the height

    // Screen pixels per canvas unit for a screen of this size (always > 0).
    float scale_factor_for(Vec2 screen) const;
    // No canvas above it: it draws by its own sort order.
    bool is_root() const;

    void on_enable();
    static void describe(Describe<Canvas>& d);
};

// Where an object sits in a canvas: its rect, relative to its pivot, and the transform
// from that space to the screen.
struct UiLayout {
    Rect local;          // canvas units, relative to the pivot (RectTransform::rect())
    Vec2 pivot{0.5f, 0.5f};
    Mat3 to_screen{1.0f};
    float scale_factor = 1;  // of the canvas
    PlacedRect placed() const { return place_rect(to_screen, local, pivot); }
    bool contains(Vec2 screen_point) const;
    Vec2 to_local(Vec2 screen_point) const;  // the pivot's space; the pivot itself if degenerate
};

// Anchors, pivot, position and size in the parent's rect; local scale and rotation (z)
// come from the object's Transform.
class RectTransform : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{0, 0};
    Vec2 size_delta{100, 100};

    Rect rect() const;        // canvas units, relative to the pivot
    Rect world_rect() const;  // screen pixels from the top left, before any rotation
    UiLayout layout() const;

    static void describe(Describe<RectTransform>& d);
};

// Keeps its rect on the screen's safe area: put it on a child of the canvas that fills it.
class SafeArea : public Component {
public:
    void on_enable() { apply(); }
    void on_late_frame() { apply(); }
    void apply();
    static void describe(Describe<SafeArea>&) {}
};

// The screen size the interface lays out for: the Input's, else 1280x720.
Vec2 ui_screen_size(const World& world);
// The layout of the whole screen under a canvas (or with scale 1 when null).
UiLayout canvas_layout(const Canvas* canvas, Vec2 screen);
// A child's layout inside its parent's.
UiLayout child_layout(const UiLayout& parent, const RectTransform& rt);
// Walks up to the canvas; objects without a RectTransform take their parent's layout.
UiLayout layout_of(const SceneObject& o, Vec2 screen);

}  // namespace engine
