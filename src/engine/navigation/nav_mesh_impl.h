#pragma once
// Inside of NavMesh, shared by the navigation sources only.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "engine/navigation/nav_mesh.h"

namespace engine {

inline constexpr unsigned short kNavWalkableFlag = 1;
inline constexpr int kNavQueryNodes = 8192;

struct NavMesh::Impl {
    struct FreeMesh {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    // Detour queries keep scratch state, so even the const lookups need a mutable one.
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;

    Vec3 bounds_min{0.0f}, bounds_max{0.0f};  // of every tile, once built

    Impl() { filter.setIncludeFlags(kNavWalkableFlag); }
    // The nearest polygon and point to p within the search box.
    bool project(Vec3 p, Vec3 extents, dtPolyRef& ref, Vec3& nearest) const;
    // Where a walk to p ends: the mesh above or below it at any of the mesh's heights, else
    // the nearest point of the mesh (`beside` then tells that p itself is out of reach).
    bool project_destination(Vec3 p, dtPolyRef& ref, Vec3& nearest, bool& beside) const;
    void measure_bounds();

    struct Plan {
        int count = 0;           // polygons in the path; 0 when none was found
        bool partial = false;    // ends short of the end polygon
        bool truncated = false;  // cut short by the buffer or the search's node pool
    };
    // Polygons from start to end. When the path falls short, `end` moves to the point of its
    // last polygon nearest to the end.
    Plan plan(dtPolyRef start_ref, Vec3 start, dtPolyRef end_ref, Vec3& end, dtPolyRef* polys, int max_polys) const;
    // The polygon and point nearest `target` among those connected to `from`.
    dtPolyRef nearest_reachable(dtPolyRef from, Vec3 target, Vec3& point) const;
};

// Runs the Recast pipeline tile by tile into a new Detour mesh (nav_build.cpp).
NavBuildResult build_detour_mesh(std::span<const NavInput> inputs, const NavBuildSettings& settings,
                                 std::unique_ptr<dtNavMesh, NavMesh::Impl::FreeMesh>& out);

}  // namespace engine
