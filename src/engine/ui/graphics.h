#pragma once
// What a canvas draws: images and plain text, and masks that clip their children.
#include <cstdint>
#include <string>

#include "engine/describe.h"
#include "engine/render/scene/named_enum.h"
#include "engine/gui/gui_types.h"
#include "engine/render/texture.h"

namespace engine {

// A texture named by its asset id in scene files. Code may set the texture itself;
// the renderer looks the id up when it is not set.
struct Sprite {
    std::string id;
    render::TextureRef texture;
    bool empty() const { return id.empty() && !texture; }
};

template <>
struct FieldTraits<Sprite> {  // "id" or null
    static void read(Sprite& out, const Json& j, LoadContext& ctx);
    static void write(const Sprite& v, Json& out);
    static void copy(Sprite& dst, const Sprite& src, const Remap&) { dst = src; }
};

// Base of everything a canvas draws and hit-tests.
class Graphic : public Component {
public:
    Color color;
    bool raycast_target = true;
    // Set by controls, not authored: a button's state colour and a toggle's hidden mark.
    Color tint;
    bool hidden = false;

    Color shown_color() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

protected:
    template <class T>
    static void describe_graphic(Describe<T>& d) {
        d.field("color", &Graphic::color).field("raycast_target", &Graphic::raycast_target);
    }
};

enum class ImageType : uint8_t { Simple = 0, Filled = 3 };  // other values draw as Simple
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
public:
    Sprite sprite;  // none: a plain colour
    ImageType image_type = ImageType::Simple;  // "type" names the component in files
    FillMethod fill_method = FillMethod::Radial360;
    float fill_amount = 1;  // 0..1 of a Filled image shown
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: where the
    // sweep starts: 0 bottom, 1 right, 2 top, 3 left.
    int fill_origin = 0;
    bool fill_clockwise = true;

    static void describe(Describe<Image>& d);
};

// What a text does with lines wider than its rect (wrap them at the width, or let them run
// on) and with lines below it (cut at the rect's edge, or let them spill out).
enum class HorizontalOverflow : uint8_t { Wrap, Overflow };
enum class VerticalOverflow : uint8_t { Truncate, Overflow };
ENGINE_NAMED_ENUM_FIELD(HorizontalOverflow, {"wrap", 0}, {"overflow", 1})
ENGINE_NAMED_ENUM_FIELD(VerticalOverflow, {"truncate", 0}, {"overflow", 1})

// Code points as given, left to right; right-to-left shaping is the platform's job.
class Text : public Graphic {
public:
    Text() { raycast_target = false; }
    std::string text;
    int font_size = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontal_overflow = HorizontalOverflow::Wrap;
    VerticalOverflow vertical_overflow = VerticalOverflow::Truncate;
    // Draws at the largest whole size from min_size to max_size (canvas units) at which the
    // text fits its rect (min_size when none does), instead of at font_size.
    bool best_fit = false;
    int min_size = 10;
    int max_size = 40;

    // For click lists and messages: replaces the shown string.
    void SetText(std::string s) { text = std::move(s); }

    // Set by the platform's right-to-left text: the renderer reorders and joins it.
    bool right_to_left() const { return right_to_left_; }

    static void describe(Describe<Text>& d);

protected:
    bool right_to_left_ = false;
};

// Children's graphics show, and are hit, only inside this object's rect.
class Mask : public Component {
public:
    bool show_mask_graphic = true;
    static void describe(Describe<Mask>& d) { d.field("show_mask_graphic", &Mask::show_mask_graphic); }
};

}  // namespace engine
