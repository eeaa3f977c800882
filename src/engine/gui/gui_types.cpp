/*
 * Overlaps rectangles, builds and inverts 2D affine matrices, and splits a matrix into the scale,
 * turn and flip that a quad is drawn with.
 */
#include "engine/gui/gui_types.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace engine {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x_max(), b.x_max()), y1 = std::min(a.y_max(), b.y_max());
    // Negated so that a NaN edge that gets here also yields zero size; rects that merely touch do
    // not meet.
    if (!(x1 > x0) || !(y1 > y0)) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Mat3 rotation_2d(float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    Mat3 m(1.0f);
    m[0] = Vec3(c, s, 0);
    m[1] = Vec3(-s, c, 0);
    return m;
}

bool inverse_2d(const Mat3& m, Mat3& out) {
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (!(std::abs(det) > 1e-12f)) return false;
    out = glm::inverse(m);
    return true;
}

PlacedRect place_rect(const Mat3& to_target, const Rect& local, Vec2 pivot) {
    const Vec2 col0(to_target[0]), col1(to_target[1]);
    const float sx = glm::length(col0);
    const float angle = sx > 0 ? std::atan2(col0.y, col0.x) : 0.0f;
    // The y column with the rotation undone: its y part is the signed y scale.
    const float c = std::cos(angle), s = std::sin(angle);
    // With scale (2, -3) turned 90 degrees, col1 is (3, 0) and this gives -3. A mirrored x comes
    // out as a half turn plus a y flip.
    const float sy = -s * col1.x + c * col1.y;

    PlacedRect out;
    out.rotation = angle * kRad2Deg;
    out.y_flipped = sy < 0;
    // The size below is positive even when flipped, so the pivot counts from the opposite edge:
    // 0.25 becomes 0.75.
    out.pivot = Vec2(pivot.x, out.y_flipped ? 1.0f - pivot.y : pivot.y);
    const Vec2 at = transform_point(to_target, local.min() + pivot * local.size());
    const Vec2 size(local.width * sx, local.height * std::abs(sy));
    out.rect = {at.x - out.pivot.x * size.x, at.y - out.pivot.y * size.y, size.x, size.y};
    return out;
}

}  // namespace engine
