#pragma once
// Camera-facing ribbons: a LineRenderer through points set by code or file, and a
// TrailRenderer along the path its object has moved.
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "engine/component.h"
#include "engine/describe.h"
#include "engine/render/scene/render_assets.h"

namespace engine {

// A ribbon through `positions`, its width and colour running from start_* at the first
// point to end_* at the last. Materials as on MeshRenderer; none draws white, alpha
// blended. Fewer than two points draw nothing.
class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool use_world_space = true;  // false: positions are in the object's local space
    float start_width = 0.1f;     // metres across
    float end_width = 0.1f;
    Color start_color;
    Color end_color;
    // "material" in files.

    int position_count() const { return static_cast<int>(positions.size()); }
    // Grows (new points at the origin) or shrinks the list; a negative count empties it.
    void set_position_count(int count);
    // False, changing nothing, when i is not 0..position_count()-1.
    bool set_position(int i, Vec3 position);
    Vec3 position(int i) const;  // the origin when out of range
    void set_positions(std::span<const Vec3> points);
    // Point i in world space (through the object's transform unless use_world_space).
    Vec3 world_position(int i) const;

    render::Material& material() { return material_.instance(world()); }
    render::Material* shared_material() const { return material_.shared(world()); }
    void set_material(MaterialRef m) { material_ = std::move(m); }
    const MaterialRef& material_ref() const { return material_; }
    const render::Material* drawn_material() const { return material_.drawn(world()); }

    static void describe(Describe<LineRenderer>& d);

private:
    MaterialRef material_;
};

// Leaves a ribbon along its object's path: a point is added whenever the object has
// moved min_vertex_distance from where the last one was added (so one standing still
// adds none, even after its points are gone), and points older than `time` (scaled
// seconds) drop off. The ribbon starts (start_* width and colour) at the object and
// ends (end_*) at the oldest point. Points are kept in a ring of kCapacity; when it is
// full the oldest go first. Advanced by the RenderSystem after on_late_frame.
class TrailRenderer : public Component {
public:
    static constexpr int kCapacity = 256;

    float time = 5.0f;  // seconds a point lives; 0 or less keeps none
    float start_width = 0.5f;
    float end_width = 0.0f;
    Color start_color{1, 1, 1, 1};
    Color end_color{1, 1, 1, 0};
    float min_vertex_distance = 0.1f;  // metres
    bool emitting = true;              // false: adds no points (the old ones still age)
    // "material" in files.

    int point_count() const { return count_; }
    Vec3 point(int i) const;  // 0 is the oldest; the origin when out of range
    void clear();

    render::Material& material() { return material_.instance(world()); }
    render::Material* shared_material() const { return material_.shared(world()); }
    void set_material(MaterialRef m) { material_ = std::move(m); }
    const MaterialRef& material_ref() const { return material_; }
    const render::Material* drawn_material() const { return material_.drawn(world()); }

    // RenderSystem, once a frame: ages points at scaled time `now`, adds the new one.
    void advance(double now);

    static void describe(Describe<TrailRenderer>& d);
    // A pooled copy rebuilt in this one's memory keeps its ring; a copy kept ready has it.
    auto reused_buffers() { return std::tie(ring_); }
    void warm_up() {
        if (ring_.capacity() < kCapacity) ring_.reserve(kCapacity);
    }

private:
    struct Point {
        Vec3 position{0.0f};
        double time = 0.0;
    };
    const Point& at(int i) const { return ring_[static_cast<size_t>((first_ + i) % kCapacity)]; }

    MaterialRef material_;
    std::vector<Point> ring_;  // kCapacity entries once the first point is added
    int first_ = 0;            // the oldest point's slot
    int count_ = 0;
    Vec3 last_added_{0.0f};    // where the newest point was added, even once it aged out
    bool has_last_ = false;
};

}  // namespace engine
