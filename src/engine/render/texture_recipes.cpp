/*
 * Draws a texture from a JSON recipe. draw_texture_recipe reads the settings, makes a float Canvas
 * in the background colour and passes each layer to draw_layer, which parses it and paints it over
 * what is there. Most shapes are given as signed distances in pixels, which Canvas::fill turns
 * into soft edges, while gradients, checkers and noise give a colour for each pixel directly.
 * Bytes are made only once, after the last layer, so rounding errors don't build up between
 * layers.
 */
#include "engine/render/texture_recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"

namespace engine::render {

namespace {

using nlohmann::json;

// Wider than 0..1, so a shape may start or end outside the image and be cut off by its edge.
constexpr NumberRange kPosition{.lo = -10.0f, .hi = 10.0f};  // fractions of the width and height
constexpr NumberRange kLength{.lo = 0.0f, .hi = 10.0f};     // fractions of the smaller side
constexpr NumberRange kFraction{.lo = 0.0f, .hi = 1.0f};

// The order must match the name lists given to choice() in draw_layer, whose index is cast
// straight to these enums.
enum class Shape { Solid, Gradient, Circle, Ring, Rect, Line, ArrowUp, Checker, Noise };
enum class Direction { Vertical, Horizontal, Radial };

Color hex_color(const std::string& s, const JsonWhere& where) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::all_of(s.begin() + 1, s.end(), [&](char c) { return hex(c) >= 0; });
    if (!shaped) where.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    // Two digits make one channel: in "#ff8000" the green "80" is 8 * 16 + 0 = 128, and 128 / 255
    // is about 0.502. The shape check above keeps the digit positions inside the string.
    const auto byte = [&](size_t at) { return (hex(s[at]) * 16 + hex(s[at + 1])) / 255.0f; };
    return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

Color read_color(const json& j, const JsonWhere& where) {
    if (j.is_string()) return hex_color(j.get<std::string>(), where);
    // The length is settled here because json_numbers is then asked for exactly j.size() values,
    // and the return line reads at least three.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        where.fail_got("a colour: [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"", j);
    const auto c = json_numbers(j, where, j.size(), kFraction);
    return Color{c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

Color color(const JsonObject& r, std::string_view key) { return read_color(r.get(key), r.at(key)); }

Color color_or(const JsonObject& r, std::string_view key, Color fallback) {
    return r.has(key) ? color(r, key) : fallback;
}

Vec2 point(const JsonObject& r, std::string_view key) {
    const auto v = r.numbers(key, 2, kPosition);
    return Vec2(v[0], v[1]);
}

Vec2 point_or(const JsonObject& r, std::string_view key, Vec2 fallback) {
    return r.has(key) ? point(r, key) : fallback;
}

// Straight-alpha float pixels; layers are composited "over" what is there.
struct Canvas {
    int width, height;
    std::vector<Vec4> pixels;
    // A 128 x 64 canvas has unit 64, so a radius of 0.5 is 32 pixels in both directions and
    // circles stay round on oblong images.
    float unit;  // the smaller side, in pixels: what lengths are fractions of

    Canvas(int w, int h, Color background)
        : width(w),
          height(h),
          pixels(static_cast<size_t>(w) * static_cast<size_t>(h),
                 Vec4(background.r, background.g, background.b, background.a)),
          unit(static_cast<float>(std::min(w, h))) {}

    Vec2 to_pixels(Vec2 fraction) const {
        return fraction * Vec2(static_cast<float>(width), static_cast<float>(height));
    }

    // Paints every pixel: `source` gives a colour and its coverage at a pixel centre.
    void paint(const std::function<Vec4(Vec2 centre)>& source) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Vec4 s =
                    source(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                Vec4& d = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                 static_cast<size_t>(x)];
                // "Over" for straight alpha: colours are weighted by their alpha, then divided by
                // the resulting alpha. White at 0.5 over opaque black gives a = 1 and grey 0.5;
                // over a transparent pixel it gives a = 0.5 and stays white, with no dark fringe.
                // When both alphas are 0 the division is skipped, as it would give NaN.
                const float a = s.w + d.w * (1.0f - s.w);
                const Vec3 rgb =
                    a > 0.0f ? (Vec3(s) * s.w + Vec3(d) * d.w * (1.0f - s.w)) / a : Vec3(0.0f);
                d = Vec4(rgb, a);
            }
        }
    }
    // Paints a colour where a signed distance (pixels, negative inside) says so.
    void fill(Color c, const std::function<float(Vec2)>& distance) {
        paint([&](Vec2 p) {
            // The edge is one pixel wide: distance -0.5 or less is full coverage, 0 is half, and
            // 0.5 or more is none. Distances must therefore be in pixels, not in fractions.
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            return Vec4(c.r, c.g, c.b, c.a * coverage);
        });
    }
};

float box_distance(Vec2 p, Vec2 centre, Vec2 half, float corner) {
    // Shrinks the box by the corner radius, measures to that smaller box, and takes the radius off
    // again, which rounds the corners. With half (10, 10) and corner 0, a point 13 right and 14
    // down of the centre has q = (3, 4) and distance 5; the centre itself gives -10. `corner` must
    // not exceed the smaller half size.
    const Vec2 q = glm::abs(p - centre) - half + corner;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The nearest point is held between the two ends, which makes the ends of a line round. When a
    // equals b the segment is a single point, and t = 0 avoids dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance to a triangle (negative inside), either winding.
float triangle_distance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Supplies only the sign: the point is inside when it lies on the same side of the three
    // edges. The size comes from the nearest edge below.
    const float outside_edges = [&] {
        const auto side = [&](Vec2 u, Vec2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
        return inside ? -1.0f : 1.0f;
    }();
    const float edge =
        std::min({segment_distance(p, a, b), segment_distance(p, b, c), segment_distance(p, c, a)});
    return outside_edges * edge;
}

// x, y, w, h as pixel centre and half size.
void rect_or_whole(const JsonObject& layer, Canvas& canvas, Vec2& centre, Vec2& half) {
    Vec4 r(0, 0, 1, 1);
    if (layer.has("rect")) {
        const auto v = layer.numbers("rect", 4, kPosition);
        r = Vec4(v[0], v[1], v[2], v[3]);
    }
    const Vec2 origin = canvas.to_pixels(Vec2(r.x, r.y));
    const Vec2 size = canvas.to_pixels(Vec2(r.z, r.w));
    centre = origin + size * 0.5f;
    // The range allows a negative width or height, so the half size is made positive. On a 100
    // pixel wide canvas, x 0.75 with w -0.5 gives centre 50 and half 25, the same as x 0.25 with w
    // 0.5.
    half = glm::abs(size) * 0.5f;
}

// Smooth value noise from a hashed lattice.
float lattice(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined. The
    // result depends only on x, y and the seed, so a recipe draws the same noise each time.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, which gives a value from 0 to 1 with both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float value_noise(Vec2 p, uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const float tx = p.x - fx, ty = p.y - fy;
    // Eases the blend so its slope is 0 at lattice points and cells join without creases: tx 0.25
    // becomes 0.0625 * 2.5 = 0.156.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = glm::mix(lattice(x, y, seed), lattice(x + 1, y, seed), sx);
    const float bottom = glm::mix(lattice(x, y + 1, seed), lattice(x + 1, y + 1, seed), sx);
    return glm::mix(top, bottom, sy);
}

void draw_layer(const json& value, const JsonWhere& where, Canvas& canvas) {
    const JsonObject layer(value, where);  // which keys are allowed depends on the shape
    const auto shape = static_cast<Shape>(layer.choice(
        "shape", {"solid", "gradient", "circle", "ring", "rect", "line", "arrow_up", "checker", "noise"}));
    const Color white{};
    const float unit = canvas.unit;

    if (shape == Shape::Solid) {
        layer.allow_only({"shape", "color"});
        const Color c = color_or(layer, "color", white);
        // A constant -1 is inside by more than half a pixel, so the whole canvas gets full
        // coverage and only the colour's alpha decides the blend.
        canvas.fill(c, [](Vec2) { return -1.0f; });
    } else if (shape == Shape::Gradient) {
        layer.allow_only({"shape", "from", "to", "direction"});
        const Vec4 from = to_vec4(color(layer, "from")), to = to_vec4(color(layer, "to"));
        const auto dir = static_cast<Direction>(
            layer.choice("direction", {"vertical", "horizontal", "radial"}, 0));
        const Vec2 size(static_cast<float>(canvas.width), static_cast<float>(canvas.height));
        // Works in fractions of each side, so a radial gradient is an ellipse on an oblong canvas.
        // It reaches `to` at the middle of each side; in a corner, 0.707 * 2 = 1.41 is cut to 1.
        canvas.paint([&](Vec2 p) {
            const Vec2 f = p / size;
            const float t = dir == Direction::Vertical     ? f.y
                            : dir == Direction::Horizontal ? f.x
                                                           : std::min(glm::length(f - 0.5f) * 2.0f, 1.0f);
            return glm::mix(from, to, t);
        });
    } else if (shape == Shape::Circle || shape == Shape::Ring) {
        const bool ring = shape == Shape::Ring;
        if (ring) {
            layer.allow_only({"shape", "center", "radius", "thickness", "color"});
        } else {
            layer.allow_only({"shape", "center", "radius", "color"});
        }
        const Vec2 centre = canvas.to_pixels(point_or(layer, "center", Vec2(0.5f)));
        const float radius = layer.number("radius", kLength) * unit;
        const float thickness = ring ? layer.number("thickness", kLength) * unit : 0.0f;
        const Color c = color_or(layer, "color", white);
        canvas.fill(c, [&](Vec2 p) {
            const float d = glm::length(p - centre);
            // `radius` is the outer edge, so the band is centred half a thickness further in. With
            // radius 32 and thickness 8 the middle is at 28: d = 32 and d = 24 both give 0, and d
            // = 28 gives -4.
            return ring ? std::abs(d - (radius - thickness * 0.5f)) - thickness * 0.5f : d - radius;
        });
    } else if (shape == Shape::Rect) {
        layer.allow_only({"shape", "rect", "corner_radius", "color", "border", "border_color"});
        if (!layer.has("color") && !layer.has("border"))
            layer.where().fail("a rect needs a color or a border");
        Vec2 centre, half;
        rect_or_whole(layer, canvas, centre, half);
        const float corner =
            std::min(layer.number("corner_radius", 0.0f, kLength) * unit, std::min(half.x, half.y));
        const auto distance = [&](Vec2 p) { return box_distance(p, centre, half, corner); };
        if (layer.has("color")) canvas.fill(color(layer, "color"), distance);
        if (layer.has("border")) {
            const float border = layer.number("border", kLength) * unit;
            const Color bc = color_or(layer, "border_color", white);
            // The border lies inside the rect's edge, on top of any fill. With border 4, distances
            // 0 and -4 both give 0 and -2 gives -2, so the band does not widen the rect.
            canvas.fill(
                bc, [&](Vec2 p) { return std::abs(distance(p) + border * 0.5f) - border * 0.5f; });
        }
    } else if (shape == Shape::Line) {
        layer.allow_only({"shape", "from", "to", "thickness", "color"});
        const Vec2 from = canvas.to_pixels(point(layer, "from")), to = canvas.to_pixels(point(layer, "to"));
        const float half = layer.number("thickness", kLength) * unit * 0.5f;
        canvas.fill(color_or(layer, "color", white),
                    [&](Vec2 p) { return segment_distance(p, from, to) - half; });
    } else if (shape == Shape::ArrowUp) {
        layer.allow_only({"shape", "rect", "shaft_width", "head_length", "color"});
        Vec2 centre, half;
        rect_or_whole(layer, canvas, centre, half);
        // Half the shaft's width, since half.x is half the rect's width. In a 100 x 100 rect the
        // defaults give 17.5 here, a shaft 35 wide, and a head 50 long.
        const float shaft = layer.number("shaft_width", 0.35f, kFraction) * half.x;
        const float head = layer.number("head_length", 0.5f, kFraction) * 2.0f * half.y;
        // y grows downwards, so the apex has the smallest y. With head_length 1, base equals
        // bottom and the shaft has no height.
        const float top = centre.y - half.y, bottom = centre.y + half.y, base = top + head;
        const Vec2 apex(centre.x, top), left(centre.x - half.x, base),
            right(centre.x + half.x, base);
        const Vec2 shaft_centre(centre.x, (base + bottom) * 0.5f),
            shaft_half(shaft, (bottom - base) * 0.5f);
        canvas.fill(color_or(layer, "color", white), [&](Vec2 p) {
            // The smaller of two signed distances is the union of the shapes. One fill keeps a
            // translucent arrow even, where two fills would blend twice wherever head and shaft
            // overlap.
            return std::min(triangle_distance(p, apex, left, right),
                            box_distance(p, shaft_centre, shaft_half, 0.0f));
        });
    } else if (shape == Shape::Checker) {
        layer.allow_only({"shape", "cells", "color", "color2"});
        const int cells = layer.integer("cells", 1, 1024);
        const Vec4 a = to_vec4(color_or(layer, "color", white));
        const Vec4 b = to_vec4(color_or(layer, "color2", Color{0, 0, 0, 1}));
        // The cell size comes from the width and is used for both axes, so cells are square and
        // the height decides how many rows fit. For 8 cells on 128 pixels a cell is 16; the pixel
        // centre (20.5, 3.5) is in cell (1, 0), an odd sum, and gets color2.
        const float cell = static_cast<float>(canvas.width) / static_cast<float>(cells);
        canvas.paint([&](Vec2 p) {
            const int cx = static_cast<int>(p.x / cell), cy = static_cast<int>(p.y / cell);
            return (cx + cy) % 2 == 0 ? a : b;
        });
    } else {  // noise
        layer.allow_only({"shape", "seed", "scale", "color", "color2"});
        const auto seed = static_cast<uint32_t>(layer.integer("seed", 0, 1 << 30, 0));
        const float scale = layer.number("scale", 8.0f, {.lo = 1.0f, .hi = 1024.0f});
        const Vec4 a = to_vec4(color_or(layer, "color", white));
        const Vec4 b = to_vec4(color_or(layer, "color2", Color{0, 0, 0, 1}));
        const float cell = static_cast<float>(canvas.width) / scale;
        // Noise 1 shows `color` and 0 shows `color2`. At scale 8 on 128 pixels, lattice points are
        // 16 pixels apart.
        canvas.paint([&](Vec2 p) { return glm::mix(b, a, value_noise(p / cell, seed)); });
    }
}

}  // namespace

Texture draw_texture_recipe(const json& recipe, const std::string& source) {
    const JsonObject root(recipe, JsonWhere::root(source, JsonPathStyle::Dotted),
                          {"width", "height", "filter", "wrap", "mipmaps", "background", "layers"});
    const int width = root.integer("width", 1, 4096);
    const int height = root.integer("height", 1, 4096);
    Texture texture;
    texture.width = width;
    texture.height = height;
    texture.filter = root.choice("filter", {"bilinear", "point"}, 0) == 1 ? TextureFilter::Point
                                                                           : TextureFilter::Bilinear;
    texture.wrap =
        root.choice("wrap", {"clamp", "repeat"}, 0) == 1 ? TextureWrap::Repeat : TextureWrap::Clamp;
    texture.mipmaps = root.boolean("mipmaps", texture.mipmaps);

    Canvas canvas(width, height, color_or(root, "background", Color{0, 0, 0, 0}));
    const json& layers = root.array("layers");
    // Layers blend over earlier ones, so their order matters. The index joins the JSON path that
    // errors report.
    for (size_t i = 0; i < layers.size(); ++i) draw_layer(layers[i], root.at("layers") / i, canvas);

    texture.pixels.reserve(canvas.pixels.size() * 4);
    // Canvas rows already run from the top down, as Texture expects, so pixels are copied in
    // order, four bytes each to match the default Rgba8 format.
    for (const Vec4& p : canvas.pixels) {
        texture.pixels.insert(texture.pixels.end(),
                              {to_byte(p.x), to_byte(p.y), to_byte(p.z), to_byte(p.w)});
    }
    return texture;
}

Texture load_texture_recipe(const std::string& path) {
    // The path doubles as the source name, so errors in the recipe name its file.
    return draw_texture_recipe(read_json_file(path, JsonPathStyle::Dotted), path);
}

}  // namespace engine::render
