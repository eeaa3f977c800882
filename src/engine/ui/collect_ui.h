#pragma once
// What the canvases show this frame, as plain data for the renderer, in draw order.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/gui/gui_types.h"
#include "engine/render/render_frame.h"
#include "engine/world.h"

namespace engine {

struct UiDrawItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    const SceneObject* object = nullptr;  // whose graphic this is
    Rect rect;               // screen pixels from the top left, before the rotation
    float rotation = 0;      // degrees, clockwise on screen, about the pivot
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of rect from its top left
    Color color;
    Rect clip = kUnclipped;  // screen pixels; nothing shows outside

    // Image: a texture, or an asset id to look up, or neither for a plain colour.
    render::TextureRef texture;
    std::string_view texture_id;  // valid while the image lives
    Vec4 uv{0, 0, 1, 1};          // u0, v0 (top left), u1, v1; swapped for mirrored rects
    render::UiFill fill;          // method None unless the image is Filled

    // Text: the run, its size in screen pixels and where it sits in rect.
    std::string_view text;  // valid while the text component is unchanged
    float font_size = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool right_to_left = false;  // shaped and reordered; plain text draws as given
    bool wrap = true;            // at the rect's width
    bool cut = true;             // lines below the rect are cut at its edge
    // Best fit: the largest whole size min_size..max_size that fits; font_unit turns a
    // size (canvas units) into screen pixels.
    bool best_fit = false;
    int min_size = 0, max_size = 0;
    float font_unit = 1;
};

// Clears `out` and fills it; keeps its capacity, so a warmed vector does not allocate.
void collect_ui(const World& world, std::vector<UiDrawItem>& out);

}  // namespace engine
