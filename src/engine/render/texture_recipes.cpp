#include "engine/render/texture_recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"

namespace engine::render {

namespace {

using nlohmann::json;

// A JSON value with where it sits, so every error names its path.
class Node {
public:
    Node(const json& value, std::string path, const std::string& source)
        : value_(value), path_(std::move(path)), source_(source) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw LoadError(source_ + ": " + (path_.empty() ? "(top)" : path_) + ": " + what);
    }
    const json& value() const { return value_; }

    void require_object() const {
        if (!value_.is_object()) fail("expected an object");
    }
    void allow_only(std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, v] : value_.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                child_path(key).fail("unknown key");
            }
        }
    }
    bool has(const char* key) const { return value_.contains(key); }
    Node at(const char* key) const {
        if (!has(key)) child_path(key).fail("missing");
        return Node(value_.at(key), join(key), source_);
    }

    float number(float lo, float hi) const {
        if (!value_.is_number()) fail("expected a number");
        const double v = value_.get<double>();
        if (!(v >= lo && v <= hi)) {
            fail("expected a number from " + format(lo) + " to " + format(hi));
        }
        return static_cast<float>(v);
    }
    int integer(int lo, int hi) const {
        if (!value_.is_number_integer()) fail("expected a whole number");
        const int64_t v = value_.get<int64_t>();
        if (v < lo || v > hi) {
            fail("expected a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
        }
        return static_cast<int>(v);
    }
    bool boolean() const {
        if (!value_.is_boolean()) fail("expected true or false");
        return value_.get<bool>();
    }
    std::string choice(std::initializer_list<std::string_view> options) const {
        std::string list;
        for (auto o : options) list += (list.empty() ? "" : ", ") + std::string(o);
        if (!value_.is_string()) fail("expected one of " + list);
        const auto s = value_.get<std::string>();
        if (std::find(options.begin(), options.end(), s) == options.end()) {
            fail("expected one of " + list + ", got \"" + s + "\"");
        }
        return s;
    }
    // An array of `count` numbers, each from lo to hi.
    std::vector<float> numbers(size_t count, float lo, float hi) const {
        if (!value_.is_array() || value_.size() != count) {
            fail("expected an array of " + std::to_string(count) + " numbers");
        }
        std::vector<float> out;
        for (size_t i = 0; i < count; ++i) out.push_back(element(i).number(lo, hi));
        return out;
    }
    Color color() const {
        if (value_.is_string()) return hex_color();
        if (!value_.is_array() || (value_.size() != 3 && value_.size() != 4)) {
            fail("expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"");
        }
        const auto c = numbers(value_.size(), 0.0f, 1.0f);
        return Color{c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
    }
    Node element(size_t i) const {
        return Node(value_.at(i), path_ + "[" + std::to_string(i) + "]", source_);
    }

private:
    static std::string format(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string join(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }
    Node child_path(std::string_view key) const { return Node(value_, join(key), source_); }
    Color hex_color() const {
        const auto s = value_.get<std::string>();
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const bool shaped =
            (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [&](char c) { return hex(c) >= 0; });
        if (!shaped) fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        const auto byte = [&](size_t at) { return (hex(s[at]) * 16 + hex(s[at + 1])) / 255.0f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }

    const json& value_;
    std::string path_;
    const std::string& source_;
};

// Straight-alpha float pixels; layers are composited "over" what is there.
struct Canvas {
    int width, height;
    std::vector<Vec4> pixels;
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
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            return Vec4(c.r, c.g, c.b, c.a * coverage);
        });
    }
};

float box_distance(Vec2 p, Vec2 centre, Vec2 half, float corner) {
    const Vec2 q = glm::abs(p - centre) - half + corner;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance to a triangle (negative inside), either winding.
float triangle_distance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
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

Vec2 point_or(const Node& layer, const char* key, Vec2 fallback) {
    if (!layer.has(key)) return fallback;
    const auto v = layer.at(key).numbers(2, -10.0f, 10.0f);
    return Vec2(v[0], v[1]);
}

Color color_or(const Node& layer, const char* key, Color fallback) {
    return layer.has(key) ? layer.at(key).color() : fallback;
}

float length_or(const Node& layer, const char* key, float fallback) {
    return layer.has(key) ? layer.at(key).number(0.0f, 10.0f) : fallback;
}

// x, y, w, h as pixel centre and half size.
void rect_or_whole(const Node& layer, Canvas& canvas, Vec2& centre, Vec2& half) {
    Vec4 r(0, 0, 1, 1);
    if (layer.has("rect")) {
        const auto v = layer.at("rect").numbers(4, -10.0f, 10.0f);
        r = Vec4(v[0], v[1], v[2], v[3]);
    }
    const Vec2 origin = canvas.to_pixels(Vec2(r.x, r.y));
    const Vec2 size = canvas.to_pixels(Vec2(r.z, r.w));
    centre = origin + size * 0.5f;
    half = glm::abs(size) * 0.5f;
}

// Smooth value noise from a hashed lattice.
float lattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float value_noise(Vec2 p, uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const float tx = p.x - fx, ty = p.y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = glm::mix(lattice(x, y, seed), lattice(x + 1, y, seed), sx);
    const float bottom = glm::mix(lattice(x, y + 1, seed), lattice(x + 1, y + 1, seed), sx);
    return glm::mix(top, bottom, sy);
}

void draw_layer(const Node& layer, Canvas& canvas) {
    layer.require_object();
    const std::string shape = layer.at("shape").choice(
        {"solid", "gradient", "circle", "ring", "rect", "line", "arrow_up", "checker", "noise"});
    const Color white{};
    const float unit = canvas.unit;

    if (shape == "solid") {
        layer.allow_only({"shape", "color"});
        const Color c = color_or(layer, "color", white);
        canvas.fill(c, [](Vec2) { return -1.0f; });
    } else if (shape == "gradient") {
        layer.allow_only({"shape", "from", "to", "direction"});
        const Vec4 from = to_vec4(layer.at("from").color()), to = to_vec4(layer.at("to").color());
        const std::string dir =
            layer.has("direction")
                ? layer.at("direction").choice({"vertical", "horizontal", "radial"})
                : "vertical";
        const Vec2 size(static_cast<float>(canvas.width), static_cast<float>(canvas.height));
        canvas.paint([&](Vec2 p) {
            const Vec2 f = p / size;
            const float t = dir == "vertical"     ? f.y
                            : dir == "horizontal" ? f.x
                                                  : std::min(glm::length(f - 0.5f) * 2.0f, 1.0f);
            return glm::mix(from, to, t);
        });
    } else if (shape == "circle" || shape == "ring") {
        const bool ring = shape == "ring";
        if (ring) {
            layer.allow_only({"shape", "center", "radius", "thickness", "color"});
        } else {
            layer.allow_only({"shape", "center", "radius", "color"});
        }
        const Vec2 centre = canvas.to_pixels(point_or(layer, "center", Vec2(0.5f)));
        const float radius = layer.at("radius").number(0.0f, 10.0f) * unit;
        const float thickness = ring ? layer.at("thickness").number(0.0f, 10.0f) * unit : 0.0f;
        const Color c = color_or(layer, "color", white);
        canvas.fill(c, [&](Vec2 p) {
            const float d = glm::length(p - centre);
            return ring ? std::abs(d - (radius - thickness * 0.5f)) - thickness * 0.5f : d - radius;
        });
    } else if (shape == "rect") {
        layer.allow_only({"shape", "rect", "corner_radius", "color", "border", "border_color"});
        if (!layer.has("color") && !layer.has("border"))
            layer.fail("a rect needs a color or a border");
        Vec2 centre, half;
        rect_or_whole(layer, canvas, centre, half);
        const float corner =
            std::min(length_or(layer, "corner_radius", 0.0f) * unit, std::min(half.x, half.y));
        const auto distance = [&](Vec2 p) { return box_distance(p, centre, half, corner); };
        if (layer.has("color")) canvas.fill(layer.at("color").color(), distance);
        if (layer.has("border")) {
            const float border = layer.at("border").number(0.0f, 10.0f) * unit;
            const Color bc = color_or(layer, "border_color", white);
            canvas.fill(
                bc, [&](Vec2 p) { return std::abs(distance(p) + border * 0.5f) - border * 0.5f; });
        }
    } else if (shape == "line") {
        layer.allow_only({"shape", "from", "to", "thickness", "color"});
        const auto a = layer.at("from").numbers(2, -10.0f, 10.0f);
        const auto b = layer.at("to").numbers(2, -10.0f, 10.0f);
        const Vec2 from = canvas.to_pixels(Vec2(a[0], a[1])),
                   to = canvas.to_pixels(Vec2(b[0], b[1]));
        const float half = layer.at("thickness").number(0.0f, 10.0f) * unit * 0.5f;
        canvas.fill(color_or(layer, "color", white),
                    [&](Vec2 p) { return segment_distance(p, from, to) - half; });
    } else if (shape == "arrow_up") {
        layer.allow_only({"shape", "rect", "shaft_width", "head_length", "color"});
        Vec2 centre, half;
        rect_or_whole(layer, canvas, centre, half);
        const float shaft =
            (layer.has("shaft_width") ? layer.at("shaft_width").number(0.0f, 1.0f) : 0.35f) *
            half.x;
        const float head =
            (layer.has("head_length") ? layer.at("head_length").number(0.0f, 1.0f) : 0.5f) * 2.0f *
            half.y;
        const float top = centre.y - half.y, bottom = centre.y + half.y, base = top + head;
        const Vec2 apex(centre.x, top), left(centre.x - half.x, base),
            right(centre.x + half.x, base);
        const Vec2 shaft_centre(centre.x, (base + bottom) * 0.5f),
            shaft_half(shaft, (bottom - base) * 0.5f);
        canvas.fill(color_or(layer, "color", white), [&](Vec2 p) {
            return std::min(triangle_distance(p, apex, left, right),
                            box_distance(p, shaft_centre, shaft_half, 0.0f));
        });
    } else if (shape == "checker") {
        layer.allow_only({"shape", "cells", "color", "color2"});
        const int cells = layer.at("cells").integer(1, 1024);
        const Vec4 a = to_vec4(color_or(layer, "color", white));
        const Vec4 b = to_vec4(color_or(layer, "color2", Color{0, 0, 0, 1}));
        const float cell = static_cast<float>(canvas.width) / static_cast<float>(cells);
        canvas.paint([&](Vec2 p) {
            const int cx = static_cast<int>(p.x / cell), cy = static_cast<int>(p.y / cell);
            return (cx + cy) % 2 == 0 ? a : b;
        });
    } else {  // noise
        layer.allow_only({"shape", "seed", "scale", "color", "color2"});
        const auto seed =
            static_cast<uint32_t>(layer.has("seed") ? layer.at("seed").integer(0, 1 << 30) : 0);
        const float scale = layer.has("scale") ? layer.at("scale").number(1.0f, 1024.0f) : 8.0f;
        const Vec4 a = to_vec4(color_or(layer, "color", white));
        const Vec4 b = to_vec4(color_or(layer, "color2", Color{0, 0, 0, 1}));
        const float cell = static_cast<float>(canvas.width) / scale;
        canvas.paint([&](Vec2 p) { return glm::mix(b, a, value_noise(p / cell, seed)); });
    }
}

}  // namespace

Texture draw_texture_recipe(const json& recipe, const std::string& source) {
    const Node root(recipe, "", source);
    root.require_object();
    root.allow_only({"width", "height", "filter", "wrap", "mipmaps", "background", "layers"});
    const int width = root.at("width").integer(1, 4096);
    const int height = root.at("height").integer(1, 4096);
    Texture texture;
    texture.width = width;
    texture.height = height;
    if (root.has("filter")) {
        texture.filter = root.at("filter").choice({"bilinear", "point"}) == "point"
                             ? TextureFilter::Point
                             : TextureFilter::Bilinear;
    }
    if (root.has("wrap")) {
        texture.wrap = root.at("wrap").choice({"clamp", "repeat"}) == "repeat" ? TextureWrap::Repeat
                                                                               : TextureWrap::Clamp;
    }
    if (root.has("mipmaps")) texture.mipmaps = root.at("mipmaps").boolean();

    Canvas canvas(width, height,
                  root.has("background") ? root.at("background").color() : Color{0, 0, 0, 0});
    const Node layers = root.at("layers");
    if (!layers.value().is_array()) layers.fail("expected an array of layers");
    for (size_t i = 0; i < layers.value().size(); ++i) draw_layer(layers.element(i), canvas);

    texture.pixels.reserve(canvas.pixels.size() * 4);
    for (const Vec4& p : canvas.pixels) {
        texture.pixels.insert(texture.pixels.end(),
                              {to_byte(p.x), to_byte(p.y), to_byte(p.z), to_byte(p.w)});
    }
    return texture;
}

Texture load_texture_recipe(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw LoadError(path + ": cannot be read");
    json recipe;
    try {
        recipe = json::parse(in);
    } catch (const json::parse_error& e) {
        throw LoadError(path + ": malformed JSON: " + e.what());
    }
    return draw_texture_recipe(recipe, path);
}

}  // namespace engine::render
