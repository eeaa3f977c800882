/*
 * Checks, fills and samples textures held in CPU memory, and converts unit floats to bytes.
 * pixel() relies on valid(): once that holds for a texture with pixels, an offset computed from
 * the size and format stays inside the array.
 */
#include "engine/render/texture.h"

#include <cmath>

namespace engine::render {

uint8_t to_byte(float unit) {
    if (!(unit > 0.0f)) return 0;  // also NaN
    if (unit >= 1.0f) return 255;
    // Rounds to the nearest byte: 0.5 becomes 127.5 and so 128, where a plain cast would give 127.
    return static_cast<uint8_t>(std::lround(unit * 255.0f));
}

bool Texture::valid() const {
    // A render target has no pixel array to measure, so only its size is checked.
    if (render_target != 0) return width > 0 && height > 0;
    if (width <= 0 || height <= 0) return false;
    const auto expected = static_cast<size_t>(width) * static_cast<size_t>(height) *
                          static_cast<size_t>(bytes_per_pixel(format));
    return pixels.size() == expected;
}

Texture Texture::solid(int width, int height, Color color) {
    Texture t;
    // A size of zero or less becomes 1, so the result has at least one pixel and is valid.
    t.width = width > 0 ? width : 1;
    t.height = height > 0 ? height : 1;
    const uint8_t rgba[4] = {to_byte(color.r), to_byte(color.g), to_byte(color.b),
                             to_byte(color.a)};
    const size_t count = static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
    t.pixels.reserve(count * 4);
    for (size_t i = 0; i < count; ++i) t.pixels.insert(t.pixels.end(), rgba, rgba + 4);
    return t;
}

Color Texture::pixel(int x, int y) const {
    if (!valid() || render_target != 0 || x < 0 || y < 0 || x >= width || y >= height) {
        return Color{0, 0, 0, 0};
    }
    const size_t bpp = static_cast<size_t>(bytes_per_pixel(format));
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * bpp;
    if (format == TextureFormat::Alpha8) return Color{1, 1, 1, pixels[at] / 255.0f};
    return Color{pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f,
                 pixels[at + 3] / 255.0f};
}

}  // namespace engine::render
