#pragma once
// Plain types shared by the immediate-mode GUI and the interface canvas.
#include <cstdint>

#include "engine/math_types.h"

namespace engine {

using Mat3 = glm::mat3;  // 2D affine transforms on (x, y, 1)

// An axis-aligned rectangle: x, y is its minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float x_max() const { return x + width; }
    float y_max() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Overlap of two rectangles; empty (zero size) when they do not meet.
Rect intersect(const Rect& a, const Rect& b);

// Everything: the clip rect of something not clipped.
inline constexpr Rect kUnclipped{-1.0e9f, -1.0e9f, 2.0e9f, 2.0e9f};

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// ---- 2D affine helpers (column vectors: p' = m * (x, y, 1))

inline Mat3 translation_2d(Vec2 t) {
    Mat3 m(1.0f);
    m[2] = Vec3(t, 1.0f);
    return m;
}
// Turns +x towards +y: clockwise on a y-down screen, counter-clockwise with y up.
Mat3 rotation_2d(float degrees);
inline Mat3 scale_2d(Vec2 s) {
    Mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
inline Vec2 transform_point(const Mat3& m, Vec2 p) { return Vec2(m * Vec3(p, 1.0f)); }
// False (and `out` untouched) when m cannot be inverted.
bool inverse_2d(const Mat3& m, Mat3& out);

// A transformed rectangle as an unrotated rect plus a turn about a point in it, which is
// what a quad renderer takes. Exact for rotations, translations and scales applied
// before the rotation (shear is dropped).
struct PlacedRect {
    Rect rect;               // in the target space, before `rotation`
    float rotation = 0;      // degrees, from +x towards +y of the target space
    Vec2 pivot{0.5f, 0.5f};  // the turning point, 0..1 of rect from its minimum corner
    bool y_flipped = false;  // the local +y runs against the target's +y (x never does)
};
// `pivot` is 0..1 of `local` from its minimum corner; `to_target` maps local to target.
PlacedRect place_rect(const Mat3& to_target, const Rect& local, Vec2 pivot);

}  // namespace engine
