#pragma once
// The steps the route movers share: seek-and-translate, turn-and-drive, object routes
// whose entries may be destroyed, and the point routes copied at start.
#include <vector>

#include "engine/world.h"

namespace engine {
class Rigidbody;
}

namespace vehicles {

// Index after `from` (wrapping, `from` itself tried last) whose object still exists, or
// -1 when none does.
int next_live(const std::vector<engine::Ref<engine::SceneObject>>& route, int from);
// `index` when that entry exists, else the next live one (or -1).
int live_or_next(const std::vector<engine::Ref<engine::SceneObject>>& route, int index);

// Seek: the vector to `point` and the velocity along it at `speed`, units per second.
struct Seek {
    engine::Vec3 d{0.0f};
    engine::Vec3 v{0.0f};
};
Seek seek(engine::Vec3 from, engine::Vec3 point, float speed);
// Turns toward d by the fraction k (clamped to 0..1).
engine::Quat turn_toward(engine::Quat current, engine::Vec3 d, float k);

// One turn-and-drive step toward `point` on the rigid body (or the transform without
// one): the heading bends toward the point, the motion follows the current heading.
void drive_step(engine::SceneObject& self, engine::Rigidbody* rb, engine::Vec3 point, float move_speed,
                float rotate_speed, float dt);

// How a point route's heights are rewritten when it is copied.
enum class HeightMode { Absolute, OverTerrain, Unchanged };

// Copies the points of `road`'s RoadWaypoints, or of the mover's own WaypointDrawer when
// `road` is empty, and rewrites their heights.
std::vector<engine::Vec3> copy_point_route(engine::SceneObject& self, const engine::Ref<engine::SceneObject>& road,
                                           HeightMode mode, int height_offset);
// Index of the point nearest `from` (lowest index on ties; 0 for an empty route).
int nearest_index(const std::vector<engine::Vec3>& points, engine::Vec3 from);
// The start index of a point route: nearest point with `find_near`, else 0.
inline int start_index(const std::vector<engine::Vec3>& points, engine::Vec3 from, bool find_near) {
    return find_near ? nearest_index(points, from) : 0;
}
// Keeps an index set by a scene inside the route.
inline int valid_index(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size ? index : 0;
}

}  // namespace vehicles
