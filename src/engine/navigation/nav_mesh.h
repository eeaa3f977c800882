#pragma once
// Navigation mesh over Recast/Detour: built from a scene's walkable triangles, queried for
// paths, nearest points and straight-line walks along the surface. Agents (nav_agent.h)
// walk on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math_types.h"
#include "engine/mesh.h"

namespace engine {

enum class NavArea : uint8_t {
    Walkable,     // ground where slope allows
    NotWalkable,  // obstacles: never walked on, and they block the ground beneath them
};

struct NavInput {
    const Mesh* mesh = nullptr;  // a terrain comes in through HeightField::build_mesh
    Mat4 transform{1.0f};        // mesh space to world
    NavArea area = NavArea::Walkable;
};

struct NavBuildSettings {
    float agent_radius = 0.5f;     // the walkable area keeps this far from walls and obstacles
    float agent_height = 2.0f;     // overhangs lower than this block
    float max_climb = 0.4f;        // steps up to this height are walked over
    float max_slope = 45.0f;       // degrees, below 90
    float cell_size = 0.0f;        // voxel width; 0 picks agent_radius / 2 (at least 0.05)
    float cell_height = 0.0f;      // voxel height; 0 picks cell_size / 2
    int tile_size = 64;            // voxels a tile side, 16..1024
    float min_region_area = 2.0f;  // square metres; smaller separate patches are dropped
};

struct NavBuildResult {
    bool ok = false;
    std::string error;  // what failed and what to change, when !ok
    int tiles = 0;      // tiles holding polygons
    int polygons = 0;
    explicit operator bool() const { return ok; }
};

enum class NavPathStatus : uint8_t {
    Complete,  // reaches the destination
    Partial,   // the destination cannot be reached; ends at the nearest reachable point
    Invalid,   // no mesh, or start or destination too far from it
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turns, end
    float length() const;
};

struct NavRaycastHit {
    bool hit = false;      // the walk met the mesh's edge before the end point
    Vec3 position{0.0f};   // where it stopped (the end point when nothing was hit)
    Vec3 normal{0.0f};     // of the edge that was met
    float distance = 0.0f; // horizontal distance walked
};

class NavMesh {
public:
    // How far from a point (half extents of a box) queries look for the mesh.
    static constexpr Vec3 kSearchExtents{2.0f, 4.0f, 2.0f};

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. On failure the mesh is left empty, the error says why and is logged.
    NavBuildResult build(std::span<const NavInput> inputs, const NavBuildSettings& settings = {});
    void clear();
    bool built() const;
    // Raised by every build and clear, so agents know to place themselves again.
    uint32_t generation() const { return generation_; }
    const NavBuildSettings& settings() const { return settings_; }

    // The closest point on the mesh within the search box, if any.
    std::optional<Vec3> nearest_point(Vec3 point, Vec3 search_extents = kSearchExtents) const;
    // Shortest path between the points' nearest mesh points. Fills `path` (its storage is
    // reused) and returns its status.
    NavPathStatus find_path(Vec3 from, Vec3 to, NavPath& path) const;
    // Walks straight from `from` (projected onto the mesh) towards `to` along the surface.
    NavRaycastHit raycast(Vec3 from, Vec3 to) const;

    struct Impl;
    Impl& impl() const { return *impl_; }  // opaque outside the navigation sources

private:
    std::unique_ptr<Impl> impl_;
    NavBuildSettings settings_;
    uint32_t generation_ = 0;
};

}  // namespace engine
