/*
 * Wraps Detour's mesh and query for building, nearest-point lookup, path finding and raycasts.
 * Queries first project their world positions to a polygon reference and a point on the mesh, and
 * fail early if there is none. Path finding then plans a polygon corridor, moves the end to a
 * reachable point when the goal is cut off, and pulls the corridor into corners. A build must
 * succeed before queries give results, since the Detour query object exists only then, and its
 * presence is what built() reports.
 */
#include "engine/navigation/nav_mesh.h"

#include <cmath>

#include "engine/log.h"
#include "engine/navigation/nav_mesh_impl.h"

namespace engine {
namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// Guards Detour against NaN and infinite coordinates, which would spoil its comparisons and tile
// lookups.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Sums the straight legs between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. With fewer
// than two corners the result is 0.
float NavPath::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

bool NavMesh::Impl::project(Vec3 p, Vec3 extents, dtPolyRef& ref, Vec3& nearest) const {
    ref = 0;
    if (!query || !finite(p) || !finite(extents)) return false;
    // Extents are half sizes around p, and the sign is dropped so a negative value still gives a
    // valid box.
    const Vec3 half = glm::abs(extents);
    float out[3];
    // Detour reports success even when the box holds no polygon, leaving the reference at 0, so
    // both must be checked.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &half.x, &filter, &ref, out)) || ref == 0) return false;
    nearest = Vec3(out[0], out[1], out[2]);
    return true;
}

// Tries a tall, narrow column first, so a target high above the ground lands on what is beneath or
// above it. Only then does it search the whole mesh, and beside tells the caller that the point
// found is not under or over the target.
bool NavMesh::Impl::project_destination(Vec3 p, dtPolyRef& ref, Vec3& nearest, bool& beside) const {
    beside = false;
    if (!finite(p)) return false;
    // Half extents reaching every part of the mesh's bounds from p, on each axis.
    const Vec3 reach = glm::max(glm::abs(p - bounds_min), glm::abs(p - bounds_max)) + kSearchExtents;
    if (project(p, Vec3(kSearchExtents.x, reach.y, kSearchExtents.z), ref, nearest)) return true;
    beside = true;
    return project(p, reach, ref, nearest);
}

// The inverted infinite start lets the first tile set both bounds. If no tile has a header they
// stay infinite and are replaced by zero, which keeps the reach computed from them finite.
void NavMesh::Impl::measure_bounds() {
    bounds_min = Vec3(INFINITY);
    bounds_max = Vec3(-INFINITY);
    const dtNavMesh& m = *mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header) continue;
        bounds_min = glm::min(bounds_min, Vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
        bounds_max = glm::max(bounds_max, Vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
    }
    if (!finite(bounds_min) || !finite(bounds_max)) bounds_min = bounds_max = Vec3(0.0f);
}

// Fills polys with a corridor from start to end, and count is 0 on failure. If the goal's polygon
// is not reached, end is overwritten with the reachable point chosen instead, so callers must use
// end as it stands afterwards.
NavMesh::Impl::Plan NavMesh::Impl::plan(dtPolyRef start_ref, Vec3 start, dtPolyRef end_ref, Vec3& end,
                                        dtPolyRef* polys, int max_polys) const {
    Plan plan;
    const dtStatus status =
        query->findPath(start_ref, end_ref, &start.x, &end.x, &filter, polys, &plan.count, max_polys);
    if (dtStatusFailed(status) || plan.count <= 0) return {};
    // Detour still succeeds when it cannot reach the goal; the last polygon differing from the
    // goal's is what shows it.
    plan.partial = polys[plan.count - 1] != end_ref;
    // Truncated means the search ran out of buffer or nodes, so stopping short does not prove the
    // goal is cut off.
    plan.truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
    if (!plan.partial) return plan;

    Vec3 reachable;
    const dtPolyRef nearest = nearest_reachable(polys[plan.count - 1], end, reachable);
    // A second search is worth its cost only if a different polygon is nearer, and is skipped when
    // the first already hit a limit.
    if (!plan.truncated && nearest != polys[plan.count - 1]) {
        int count = 0;
        if (dtStatusSucceed(query->findPath(start_ref, nearest, &start.x, &reachable.x, &filter, polys, &count,
                                            max_polys)) &&
            count > 0)
            plan.count = count;
    }
    end = reachable;
    return plan;
}

dtPolyRef NavMesh::Impl::nearest_reachable(dtPolyRef from, Vec3 target, Vec3& point) const {
    // Detour ends a partial path on the polygon whose entry edge came nearest the target, not
    // the one nearest to it; the truly nearest point lies within twice the gap of that one.
    constexpr int kMaxAround = 256;
    // Caps the circle's radius: a gap of 4 searches 8 units, while a gap of 20 would ask for 40
    // and gets 30.
    constexpr float kMaxSearch = 30.0f;
    point = target;
    query->closestPointOnPoly(from, &target.x, &point.x, nullptr);
    float best = glm::distance(point, target);
    dtPolyRef around[kMaxAround];
    int count = 0;
    // Detour spreads outward from the starting polygon through linked neighbours, so the polygons
    // returned are connected to it and not merely close by.
    query->findPolysAroundCircle(from, &point.x, std::min(2.0f * best, kMaxSearch), &filter, around, nullptr,
                                 nullptr, &count, kMaxAround);
    dtPolyRef best_ref = from;
    const Vec3 first = point;
    for (int i = 0; i < count; ++i) {
        Vec3 candidate = first;
        if (dtStatusFailed(query->closestPointOnPoly(around[i], &target.x, &candidate.x, nullptr))) continue;
        const float d = glm::distance(candidate, target);
        // Strictly less, so a tie keeps the earlier polygon and avoids a needless second search in
        // plan().
        if (d < best) {
            best = d;
            best_ref = around[i];
            point = candidate;
        }
    }
    return best_ref;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

NavBuildResult NavMesh::build(std::span<const NavInput> inputs, const NavBuildSettings& settings) {
    // The old mesh goes first, so a failed build leaves none rather than a stale one, and
    // generation_ rises either way.
    clear();
    NavBuildResult result = build_detour_mesh(inputs, settings, impl_->mesh);
    if (result.ok) {
        impl_->query.reset(dtAllocNavMeshQuery());
        if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), kNavQueryNodes))) {
            result = {};
            result.error = "navigation build: Detour could not set up its query";
        }
    }
    if (!result.ok) {
        // Drops a mesh that was built but got no working query, so built() stays false.
        impl_->query.reset();
        impl_->mesh.reset();
        log_error(result.error);
        return result;
    }
    // Bounds are needed by project_destination(), and settings_ changes only once a build has
    // succeeded.
    impl_->measure_bounds();
    settings_ = settings;
    return result;
}

void NavMesh::clear() {
    // The query holds a pointer to the mesh, so it is released first.
    impl_->query.reset();
    impl_->mesh.reset();
    ++generation_;
}

bool NavMesh::built() const { return impl_->query != nullptr; }

std::optional<Vec3> NavMesh::nearest_point(Vec3 point, Vec3 search_extents) const {
    dtPolyRef ref;
    Vec3 nearest;
    if (!impl_->project(point, search_extents, ref, nearest)) return std::nullopt;
    return nearest;
}

// Returns the same status it stores in path. Corners are emptied up front, so an early exit leaves
// an Invalid path without corners from a previous call.
NavPathStatus NavMesh::find_path(Vec3 from, Vec3 to, NavPath& path) const {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    dtPolyRef start_ref, end_ref;
    Vec3 start, end;
    bool beside = false;
    // The start must lie within the normal search extents, while the destination may be matched
    // anywhere on the mesh.
    if (!impl_->project(from, kSearchExtents, start_ref, start) || !impl_->project_destination(to, end_ref, end, beside))
        return path.status;

    dtPolyRef polys[kMaxPathPolys];
    const Impl::Plan plan = impl_->plan(start_ref, start, end_ref, end, polys, kMaxPathPolys);
    if (plan.count == 0) return path.status;

    float corners[kMaxCorners * 3];
    int corner_count = 0;
    // Uses end as plan() left it, so the last leg aims at the reachable point.
    if (dtStatusFailed(impl_->query->findStraightPath(&start.x, &end.x, polys, plan.count, corners, nullptr,
                                                      nullptr, &corner_count, kMaxCorners)))
        return path.status;
    path.corners.reserve(static_cast<size_t>(corner_count));
    for (int i = 0; i < corner_count; ++i)
        path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    // A full corridor still counts as Partial when the destination was matched beside the
    // requested spot.
    path.status = plan.partial || beside ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

// Walks the surface from the projected start towards to, stopping at the first wall. The default
// hit is returned if to is not finite or no mesh is near from.
NavRaycastHit NavMesh::raycast(Vec3 from, Vec3 to) const {
    NavRaycastHit hit;
    dtPolyRef start_ref;
    Vec3 start;
    if (!finite(to) || !impl_->project(from, kSearchExtents, start_ref, start)) return hit;
    float t = 0.0f, normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolys];
    int visited_count = 0;
    if (dtStatusFailed(impl_->query->raycast(start_ref, &start.x, &to.x, &impl_->filter, &t, normal, visited,
                                             &visited_count, kMaxPathPolys)))
        return hit;
    // Detour gives t = FLT_MAX when the end is reached.
    hit.hit = t < 1.0f;
    // t is the fraction travelled: from x = 0 to x = 10 with t = 0.3, the hit is at x = 3.
    const Vec3 end = hit.hit ? start + (to - start) * t : to;
    hit.position = end;
    // Height from the last polygon crossed, so the point lies on the surface.
    if (visited_count > 0) {
        float h = end.y;
        // If the height lookup fails, the interpolated height is kept.
        if (dtStatusSucceed(impl_->query->getPolyHeight(visited[visited_count - 1], &end.x, &h))) hit.position.y = h;
    }
    hit.normal = Vec3(normal[0], normal[1], normal[2]);
    // Horizontal distance from the projected start: offsets of 3 in x and 4 in z give 5, whatever
    // the slope.
    hit.distance = glm::length(Vec2(hit.position.x - start.x, hit.position.z - start.z));
    return hit;
}

}  // namespace engine
