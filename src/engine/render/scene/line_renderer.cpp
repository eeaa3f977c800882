/*
 * Holds the points of the two ribbons. LineRenderer edits a plain list and converts points to
 * world space on request, while TrailRenderer fills a ring of world positions with their times.
 * Its advance() must see a clock that doesn't run backwards, since it drops points from the oldest
 * end and stops at the first one still young enough.
 */
#include "engine/render/scene/line_renderer.h"

#include <algorithm>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

void LineRenderer::describe(Describe<LineRenderer>& d) {
    d.field("positions", &LineRenderer::positions)
        .field("use_world_space", &LineRenderer::use_world_space)
        .field("start_width", &LineRenderer::start_width)
        .field("end_width", &LineRenderer::end_width)
        .field("start_color", &LineRenderer::start_color)
        .field("end_color", &LineRenderer::end_color)
        .field("material", &LineRenderer::material_);
}

void LineRenderer::set_position_count(int count) {
    positions.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0.0f));
}

// The range check comes before the cast to size_t, which would turn a negative index into a huge
// one.
bool LineRenderer::set_position(int i, Vec3 position) {
    if (i < 0 || i >= position_count()) return false;
    positions[static_cast<size_t>(i)] = position;
    return true;
}

Vec3 LineRenderer::position(int i) const {
    if (i < 0 || i >= position_count()) return Vec3(0.0f);
    return positions[static_cast<size_t>(i)];
}

void LineRenderer::set_positions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }

Vec3 LineRenderer::world_position(int i) const {
    const Vec3 p = position(i);
    return use_world_space ? p : transform().transform_point(p);
}

void TrailRenderer::describe(Describe<TrailRenderer>& d) {
    d.field("time", &TrailRenderer::time)
        .field("start_width", &TrailRenderer::start_width)
        .field("end_width", &TrailRenderer::end_width)
        .field("start_color", &TrailRenderer::start_color)
        .field("end_color", &TrailRenderer::end_color)
        .field("min_vertex_distance", &TrailRenderer::min_vertex_distance)
        .field("emitting", &TrailRenderer::emitting)
        .field("material", &TrailRenderer::material_);
}

Vec3 TrailRenderer::point(int i) const {
    if (i < 0 || i >= count_) return Vec3(0.0f);
    return at(i).position;
}

// Forgetting the last added position too lets the next advance() lay a point at once, even if the
// object hasn't moved.
void TrailRenderer::clear() {
    first_ = 0;
    count_ = 0;
    has_last_ = false;
}

void TrailRenderer::advance(double now) {
    warm_up();  // the ring's room from the first frame, before the first point
    // Written as a negation so that a NaN time also empties the trail.
    if (!(time > 0.0f)) {
        clear();
        return;
    }
    while (count_ > 0 && now - at(0).time > static_cast<double>(time)) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    // Comes after the ageing, so a trail that no longer emits still fades out.
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (has_last_ && distance(here, last_added_) < std::max(min_vertex_distance, 0.0f)) return;
    // warm_up() only reserved the room; the slots must exist before they are indexed.
    if (ring_.empty()) ring_.resize(kCapacity);
    if (count_ == kCapacity) {  // full: the oldest goes
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    // The slot after the newest, wrapped: with first_ 250 and count_ 10 it is 260 % 256 = 4.
    ring_[static_cast<size_t>((first_ + count_) % kCapacity)] = Point{here, now};
    ++count_;
    last_added_ = here;
    has_last_ = true;
}

}  // namespace engine
