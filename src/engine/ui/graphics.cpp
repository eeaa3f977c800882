/*
 * Lists the fields of images and texts under the names scene files use, and converts a sprite to
 * and from its asset id. Both components describe the shared graphic fields first, then their own.
 */
#include "engine/ui/graphics.h"

#include <nlohmann/json.hpp>

namespace engine {

// The reset comes first, so null leaves an empty sprite and drops a texture that code had set.
void FieldTraits<Sprite>::read(Sprite& out, const Json& j, LoadContext& ctx) {
    out = Sprite{};
    if (!j.is_null()) FieldTraits<std::string>::read(out.id, j, ctx);
}

// Only the id is kept: a sprite holding just a texture is written as null.
void FieldTraits<Sprite>::write(const Sprite& v, Json& out) {
    if (v.id.empty()) json_set_null(out);
    else json_set_string(out, v.id);
}

void Image::describe(Describe<Image>& d) {
    describe_graphic(d);
    d.field("sprite", &Image::sprite)
        .field("image_type", &Image::image_type)
        .field("fill_method", &Image::fill_method)
        .field("fill_amount", &Image::fill_amount)
        .field("fill_origin", &Image::fill_origin)
        .field("fill_clockwise", &Image::fill_clockwise);
}

void Text::describe(Describe<Text>& d) {
    describe_graphic(d);
    d.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("alignment", &Text::alignment)
        .field("horizontal_overflow", &Text::horizontal_overflow)
        .field("vertical_overflow", &Text::vertical_overflow)
        .field("best_fit", &Text::best_fit)
        .field("min_size", &Text::min_size)
        .field("max_size", &Text::max_size)
        .op("SetText", &Text::SetText);
}

}  // namespace engine
