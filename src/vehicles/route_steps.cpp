/*
 * Holds the stateless helpers behind the route movers. Object routes are walked by index, skipping
 * entries whose object is gone, while point routes are copied once and then followed by the copy.
 * Movers either take a velocity from seek() and apply it themselves or leave the whole step to
 * drive_step(). The caller keeps the current index and passes it in.
 */
#include "vehicles/route_steps.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/terrain/terrain_component.h"
#include "vehicles/RoadWaypoints.h"
#include "vehicles/WaypointDrawer.h"

namespace vehicles {

int next_live(const std::vector<engine::Ref<engine::SceneObject>>& route, int from) {
    const int n = static_cast<int>(route.size());
    if (n == 0) return -1;
    // An index outside the route counts as 0, so with three entries -1 tries 1, 2, 0, while 2
    // tries 0, 1, 2.
    const int start = valid_index(from, route.size());
    for (int step = 1; step <= n; ++step) {
        const int i = (start + step) % n;
        if (route[static_cast<size_t>(i)]) return i;
    }
    return -1;
}

int live_or_next(const std::vector<engine::Ref<engine::SceneObject>>& route, int index) {
    if (index >= 0 && static_cast<size_t>(index) < route.size() && route[static_cast<size_t>(index)]) return index;
    return next_live(route, index);
}

Seek seek(engine::Vec3 from, engine::Vec3 point, float speed) {
    Seek s;
    s.d = point - from;
    s.v = engine::normalise(s.d) * speed;
    return s;
}

engine::Quat turn_toward(engine::Quat current, engine::Vec3 d, float k) {
    return engine::slerp(current, engine::look(d), k);
}

void drive_step(engine::SceneObject& self, engine::Rigidbody* rb, engine::Vec3 point, float move_speed,
                float rotate_speed, float dt) {
    engine::Transform& t = self.transform();
    engine::Vec3 pos;
    engine::Quat rot;
    if (rb) {
        rb->pose(pos, rot);
    } else {
        pos = t.position();
        rot = t.rotation();
    }
    const engine::Vec3 dir = engine::normalise(point - pos);
    // On the point itself there is no direction to look along, so the heading is kept.
    const bool turn = dir != engine::Vec3(0.0f);
    const engine::Quat to = turn ? turn_toward(rot, dir, rotate_speed * dt) : rot;
    // The move uses the heading from before this step's turn, so the path curves toward the point.
    const engine::Vec3 next = pos + t.forward() * move_speed * dt;
    if (rb) {
        rb->move_pose(next, to);  // one placement: position and turn reach the body together
    } else {
        t.set_position_and_rotation(next, to);
    }
}

// A road without RoadWaypoints gives an empty route; the drawer is not tried then. The points are
// copied by value, so changing heights leaves a shared road untouched.
std::vector<engine::Vec3> copy_point_route(engine::SceneObject& self, const engine::Ref<engine::SceneObject>& road,
                                           HeightMode mode, int height_offset) {
    std::vector<engine::Vec3> out;
    if (engine::SceneObject* r = road.get()) {
        if (auto* w = r->get_component<RoadWaypoints>()) out = w->waypoints;
    } else if (auto* w = self.get_component<WaypointDrawer>()) {
        out = w->waypoints;
    }
    const float offset = static_cast<float>(height_offset);
    const engine::Terrain* terrain =
        mode == HeightMode::OverTerrain ? self.world().find_component<engine::Terrain>() : nullptr;
    for (engine::Vec3& p : out) {
        if (mode == HeightMode::Absolute) p.y = offset;
        // Terrain at y 10 with a sampled height of 4 and offset 2 gives 16; without a terrain the
        // height is just 2.
        if (mode == HeightMode::OverTerrain)
            p.y = terrain ? terrain->transform().position().y + terrain->sample_height(p) + offset : offset;
    }
    return out;
}

int nearest_index(const std::vector<engine::Vec3>& points, engine::Vec3 from) {
    int best = 0;
    float best_d = engine::kInfinity;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = engine::distance(points[i], from);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace vehicles
