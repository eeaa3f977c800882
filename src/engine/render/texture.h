#pragma once
// A texture as the game holds it: CPU pixels the renderer uploads once and again after
// each change of `version`.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math_types.h"

namespace engine::render {

enum class TextureFormat : uint8_t {
    Rgba8,   // 4 bytes a pixel, straight (not premultiplied) alpha
    Alpha8,  // 1 byte a pixel, sampled as white with that alpha (glyph atlases)
};
enum class TextureFilter : uint8_t { Point, Bilinear };
enum class TextureWrap : uint8_t { Clamp, Repeat };

struct Texture {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    std::vector<uint8_t> pixels;  // rows from the top of the image down
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;
    uint32_t version = 0;  // raise after changing pixels so the GPU copy is refreshed
    // Nonzero: this texture has no pixels and shows the colour of the render target with
    // this id, as drawn by a camera earlier in the same frame.
    uint32_t render_target = 0;

    static int bytes_per_pixel(TextureFormat f) { return f == TextureFormat::Rgba8 ? 4 : 1; }
    // Pixels match the size and format (render-target textures need none).
    bool valid() const;
    void changed() { ++version; }

    static Texture solid(int width, int height, Color color);
    // Colour at (x, y) from the top-left; transparent black outside the image.
    Color pixel(int x, int y) const;
};

// Textures are shared by materials and UI items; the renderer keeps its GPU copy only
// as long as some owner keeps the Texture.
using TextureRef = std::shared_ptr<const Texture>;

uint8_t to_byte(float unit);  // [0, 1] to [0, 255], clamped, NaN to 0
inline Vec4 to_vec4(Color c) { return Vec4(c.r, c.g, c.b, c.a); }

}  // namespace engine::render
