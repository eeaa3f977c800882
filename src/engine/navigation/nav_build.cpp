// The Recast pipeline, tile by tile: voxelise the triangles, keep what an agent can stand
// on, shrink it by the agent's radius, trace regions into polygons and hand each tile to
// Detour. Tiles keep every Recast buffer small, so large terrains build in bounded memory
// and no tile outgrows Detour's 16-bit vertex indices.
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh_impl.h"

namespace engine {
namespace {

// The free function is a template argument, so the deleter holds no state. With these owners, each
// early return in build_tile() releases what Recast allocated so far.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// At the limit of 16384 tiles, 22 - 14 = 8 bits are left, which is 256 polygons a tile.
constexpr int kMaxTileBits = 14;  // Detour's 32-bit polygon ids: tile + polygon bits <= 22
constexpr int kIdBits = 22;

// Keeps Recast's last error line for our message.
class BuildContext : public rcContext {
public:
    // Logging has to be on, or rcContext never calls doLog().
    BuildContext() : rcContext(true) {}
    std::string last_error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A later error replaces an earlier one, so the text nearest to the failure is reported.
        if (category == RC_LOG_ERROR && len > 0) last_error.assign(msg, static_cast<size_t>(len));
    }
};

NavBuildResult failure(std::string message) {
    NavBuildResult r;
    r.error = "navigation build: " + std::move(message);
    return r;
}

// World-space triangles of every input with a Recast area for each.
struct Geometry {
    // Three floats a vertex and three indices a triangle, while `areas` has one entry a triangle
    // and so gives the triangle count.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Starts inside out so that the first vertex sets both corners.
    Vec3 bmin{INFINITY}, bmax{-INFINITY};
};

// Flattens the inputs into one world-space soup and returns an empty string, or the reason it
// stopped. Obstacles and steep faces are kept with the null area: they still become voxels that
// block the agent, but nothing can stand on them.
std::string gather(std::span<const NavInput> inputs, float max_slope, Geometry& g) {
    // Compared with the y of each unit face normal: a max_slope of 45 gives about 0.707, so a face
    // with y 0.8 (about 37 degrees) is walkable. Downward faces have a negative y and never pass.
    const float walkable_y = std::cos(glm::radians(max_slope));
    bool any_walkable = false;
    for (size_t n = 0; n < inputs.size(); ++n) {
        const NavInput& in = inputs[n];
        const std::string which = "input " + std::to_string(n);
        if (!in.mesh) return which + " has no mesh";
        const Mesh& m = *in.mesh;
        // Recast takes int indices, so this limit has to hold before `base` is narrowed.
        if (g.verts.size() / 3 + m.vertices.size() > static_cast<size_t>(INT_MAX))
            return "more vertices than Recast can index";
        const int base = static_cast<int>(g.verts.size() / 3);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const Vec3 p = Vec3(in.transform * Vec4(m.vertices[i], 1.0f));
            // A single NaN or infinity would spoil the bounds that the tile grid is sized from.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return which + " vertex " + std::to_string(i) + " is not finite after its transform";
            g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
            g.bmin = glm::min(g.bmin, p);
            g.bmax = glm::max(g.bmax, p);
        }
        // A mirroring transform turns faces over; swap two corners so up stays up.
        const bool mirrored = glm::determinant(glm::mat3(in.transform)) < 0.0f;
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            uint32_t idx[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
            if (mirrored) std::swap(idx[1], idx[2]);
            // Bad indices stop the build here, whereas combine() drops the triangle. The check has
            // to come before the face normal reads those vertices.
            for (uint32_t v : idx)
                if (v >= m.vertices.size())
                    return which + " triangle " + std::to_string(t / 3) + " uses vertex " + std::to_string(v) +
                           " of " + std::to_string(m.vertices.size());
            const int a = base + static_cast<int>(idx[0]), b = base + static_cast<int>(idx[1]),
                      c = base + static_cast<int>(idx[2]);
            g.tris.insert(g.tris.end(), {a, b, c});
            unsigned char area = RC_NULL_AREA;
            if (in.area == NavArea::Walkable) {
                auto at = [&](int i) { return Vec3(g.verts[3 * i], g.verts[3 * i + 1], g.verts[3 * i + 2]); };
                // Uses the transformed corners, so an input's rotation and uneven scale count
                // towards its slope.
                const Vec3 face = glm::cross(at(b) - at(a), at(c) - at(a));
                const float len = glm::length(face);
                if (len > 0.0f && face.y / len > walkable_y) area = RC_WALKABLE_AREA;
            }
            any_walkable = any_walkable || area == RC_WALKABLE_AREA;
            // Triangles without area are pushed too, as null areas, to keep this list in step with
            // the indices.
            g.areas.push_back(area);
        }
    }
    if (!any_walkable)
        return "no walkable triangles (no inputs, all obstacles, all steeper than max_slope, or wound upside down)";
    return {};
}

std::string check_settings(const NavBuildSettings& s) {
    // Finiteness is tested first because NaN compares false and would slip past the range checks.
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(s.agent_radius) || s.agent_radius < 0) return "agent_radius must be finite and >= 0";
    if (!finite(s.agent_height) || s.agent_height <= 0) return "agent_height must be finite and > 0";
    if (!finite(s.max_climb) || s.max_climb < 0) return "max_climb must be finite and >= 0";
    if (!finite(s.max_slope) || s.max_slope < 0 || s.max_slope >= 90) return "max_slope must be in [0, 90)";
    if (!finite(s.cell_size) || s.cell_size < 0) return "cell_size must be finite and >= 0 (0 picks one)";
    if (!finite(s.cell_height) || s.cell_height < 0) return "cell_height must be finite and >= 0 (0 picks one)";
    if (s.tile_size < 16 || s.tile_size > 1024) return "tile_size must be in [16, 1024]";
    if (!finite(s.min_region_area) || s.min_region_area < 0) return "min_region_area must be finite and >= 0";
    return {};
}

// Recast's settings in voxels, shared by every tile (bounds and sizes are set per tile).
rcConfig base_config(const NavBuildSettings& s) {
    // Turns world units into voxel counts, rounding against the agent: height and radius go up,
    // climb goes down. Capping each ratio before the cast keeps it within int for tiny cells.
    rcConfig c{};
    // A radius of 0.5 gives cells of 0.25 and, on the next line, a height of 0.125. The 0.05 floor
    // keeps the size above zero for an agent with no radius.
    c.cs = s.cell_size > 0 ? s.cell_size : std::max(s.agent_radius * 0.5f, 0.05f);
    c.ch = s.cell_height > 0 ? s.cell_height : c.cs * 0.5f;
    c.walkableSlopeAngle = s.max_slope;
    // A height of 2 at 0.125 a voxel is 16. Recast needs at least 3.
    c.walkableHeight = std::max(3, static_cast<int>(std::ceil(std::min(s.agent_height / c.ch, 8000.0f))));
    // A climb of 0.4 at 0.125 is 3.2 voxels and becomes 3, so no step higher than asked is let
    // through.
    c.walkableClimb = static_cast<int>(std::floor(std::min(s.max_climb / c.ch, 8000.0f)));
    c.walkableRadius = static_cast<int>(std::ceil(std::min(s.agent_radius / c.cs, 8000.0f)));
    c.maxEdgeLen = static_cast<int>(std::min(12.0f / c.cs, 8000.0f));
    c.maxSimplificationError = 1.3f;
    // World area into cells: 2 square units at a cell size of 0.25 are 32 cells.
    c.minRegionArea = static_cast<int>(std::min(s.min_region_area / (c.cs * c.cs), 1e8f));
    // Counted in cells, so the world area it covers grows with the cell size.
    c.mergeRegionArea = 400;
    // Detour refuses tiles whose polygons have more corners than this.
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Zero turns height sampling off, which happens for cells under 0.15: 0.1 gives 0.6 and so 0,
    // while 0.25 gives 1.5.
    c.detailSampleDist = c.cs * 6.0f < 0.9f ? 0.0f : c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    c.tileSize = s.tile_size;
    // Each tile is built with a margin of its neighbours' geometry, so that erosion and regions
    // come out right at the seam. A radius of 2 cells gives a border of 5, and a tile_size of 64
    // then makes a grid 74 wide.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.height = c.tileSize + 2 * c.borderSize;
    return c;
}

// Triangle lists of every tile, as offsets into one index array.
struct TileBins {
    // Tile i owns triangles[start[i]] up to, but not including, triangles[start[i + 1]].
    std::vector<int> start;  // tiles + 1 entries
    std::vector<int> triangles;
};

// A counting sort in two passes over the same tile walk: the first counts, the second fills. A
// triangle is listed in each tile it may touch, judged by its bounding rectangle, so a few entries
// can lie outside the tile.
TileBins bin_triangles(const Geometry& g, const rcConfig& c, int tiles_x, int tiles_z, float tile_world) {
    const float border = static_cast<float>(c.borderSize) * c.cs;
    auto tile_of = [&](float world, float origin, int tiles) {
        // Clamped while still a float: the border reaches outside the grid, and a point on the far
        // edge would otherwise land one tile too far.
        return static_cast<int>(std::clamp(std::floor((world - origin) / tile_world), 0.0f, float(tiles - 1)));
    };
    // Calls fn(tile) for every tile whose bordered bounds the triangle's footprint touches.
    auto for_each_tile = [&](int tri, auto&& fn) {
        float lo_x = INFINITY, lo_z = INFINITY, hi_x = -INFINITY, hi_z = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const auto v = static_cast<size_t>(g.tris[static_cast<size_t>(3 * tri + k)]);
            lo_x = std::min(lo_x, g.verts[3 * v]), hi_x = std::max(hi_x, g.verts[3 * v]);
            lo_z = std::min(lo_z, g.verts[3 * v + 2]), hi_z = std::max(hi_z, g.verts[3 * v + 2]);
        }
        // With tiles of 16 and a border of 1.25, a triangle spanning x 15 to 15.5 from the origin
        // widens to 13.75 to 16.75 and goes into tiles 0 and 1.
        const int x0 = tile_of(lo_x - border, g.bmin.x, tiles_x), x1 = tile_of(hi_x + border, g.bmin.x, tiles_x);
        const int z0 = tile_of(lo_z - border, g.bmin.z, tiles_z), z1 = tile_of(hi_z + border, g.bmin.z, tiles_z);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) fn(static_cast<size_t>(z) * tiles_x + x);
    };
    const int tri_count = static_cast<int>(g.areas.size());
    TileBins bins;
    bins.start.assign(static_cast<size_t>(tiles_x) * tiles_z + 1, 0);
    // Counted one slot ahead, so the running sum below yields starts: counts of 2, 0 and 3 become
    // 0, 2, 2, 5.
    for (int t = 0; t < tri_count; ++t) for_each_tile(t, [&](size_t tile) { ++bins.start[tile + 1]; });
    for (size_t i = 1; i < bins.start.size(); ++i) bins.start[i] += bins.start[i - 1];
    bins.triangles.resize(static_cast<size_t>(bins.start.back()));
    // Write positions are a copy because `start` must keep the beginnings.
    std::vector<int> next(bins.start.begin(), bins.start.end() - 1);
    for (int t = 0; t < tri_count; ++t)
        for_each_tile(t, [&](size_t tile) { bins.triangles[static_cast<size_t>(next[tile]++)] = t; });
    return bins;
}

// Scratch reused across tiles.
struct TileScratch {
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Builds one tile's Detour data; an empty tile gives ok with no data.
bool build_tile(BuildContext& ctx, const Geometry& g, const TileBins& bins, rcConfig cfg, int tx, int tz,
                int tiles_x, const NavBuildSettings& s, TileScratch& scratch, unsigned char*& data, int& size,
                std::string& error) {
    // A null `data` with a true result is how the caller recognises an empty tile, so it is
    // cleared before any return.
    data = nullptr;
    size = 0;
    const size_t tile = static_cast<size_t>(tz) * tiles_x + tx;
    const float tile_world = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Bounds include the border on each side, and the height range is that of the whole geometry.
    // `cfg` is a copy, so nothing carries over to the next tile.
    cfg.bmin[0] = g.bmin.x + static_cast<float>(tx) * tile_world - border;
    cfg.bmin[1] = g.bmin.y;
    cfg.bmin[2] = g.bmin.z + static_cast<float>(tz) * tile_world - border;
    cfg.bmax[0] = g.bmin.x + static_cast<float>(tx + 1) * tile_world + border;
    cfg.bmax[1] = g.bmax.y;
    cfg.bmax[2] = g.bmin.z + static_cast<float>(tz + 1) * tile_world + border;

    scratch.tris.clear();
    scratch.areas.clear();
    for (int i = bins.start[tile]; i < bins.start[tile + 1]; ++i) {
        const int t = bins.triangles[static_cast<size_t>(i)];
        // Indices still point into the shared vertex array, so no vertices are copied per tile.
        scratch.tris.insert(scratch.tris.end(), g.tris.begin() + 3 * t, g.tris.begin() + 3 * t + 3);
        scratch.areas.push_back(g.areas[static_cast<size_t>(t)]);
    }
    if (scratch.areas.empty()) return true;

    // Returns false so that each stage can report and leave in one statement.
    auto fail = [&](const char* stage) {
        error = std::string("Recast could not ") + stage + " in tile (" + std::to_string(tx) + ", " +
                std::to_string(tz) + ")" + (ctx.last_error.empty() ? "" : ": " + ctx.last_error);
        return false;
    };
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("allocate the voxel grid");
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), scratch.tris.data(),
                              scratch.areas.data(), static_cast<int>(scratch.areas.size()), *solid, cfg.walkableClimb))
        return fail("voxelise the triangles");
    // Order matters: the first filter makes low steps walkable again, and the ledge filter must
    // follow so that it can still remove those at a drop. The last one takes out spans without
    // headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact the voxels");
    // The compact copy replaces the solid grid from here on, so its memory is released before the
    // later stages allocate theirs.
    solid.reset();
    // After this the mesh describes where the agent's centre may go, so path queries need no
    // radius of their own.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode by the agent radius");
    // rcBuildRegions grows its regions from this field and fails without it.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("build the distance field");
    // Border cells get no walkable region, so polygons end at the tile's own edge and can meet the
    // neighbour's.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("build regions");

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("trace contours");
    // A tile holding just obstacles, or ground that was eroded away, ends here as empty and not as
    // an error.
    if (contours->nconts == 0) return true;
    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return fail("build polygons");
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("build the detail mesh");
    if (polys->npolys == 0) return true;
    // Detour would turn such a tile down anyway; testing first gives a message that says what to
    // change.
    if (polys->nverts >= 0xffff) return fail("fit the tile's vertices in 16 bits (lower tile_size)");

    // Recast leaves the flags for the caller to fill, and Detour's standard filter passes no
    // polygon whose flags are 0.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kNavWalkableFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // Detour wants these three in world units, not the voxel counts held in `cfg`.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.max_climb;
    p.tileX = tx;
    // Detour's tile y is the row along world z.
    p.tileY = tz;
    // Recast has already taken the border off these bounds, so they match the tile's place in the
    // grid; the ones in `cfg` would not.
    rcVcopy(p.bmin, polys->bmin);
    rcVcopy(p.bmax, polys->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // On success the buffer belongs to the caller, who must pass it to a mesh or release it with
    // dtFree.
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("pack the tile for Detour");
    return true;
}

}  // namespace

// Checks the settings, gathers the triangles, sizes a tile grid and adds the tiles one by one.
// Errors found before the Detour mesh is allocated leave `out` as it was; later ones leave it
// empty, so a half-built mesh is never handed back.
NavBuildResult build_detour_mesh(std::span<const NavInput> inputs, const NavBuildSettings& settings,
                                 std::unique_ptr<dtNavMesh, NavMesh::Impl::FreeMesh>& out) {
    if (std::string e = check_settings(settings); !e.empty()) return failure(e);
    Geometry g;
    if (std::string e = gather(inputs, settings.max_slope, g); !e.empty()) return failure(e);

    const rcConfig cfg = base_config(settings);
    // Recast stores span heights in a limited number of bits, so taller geometry would be clipped.
    if ((g.bmax.y - g.bmin.y) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return failure("the geometry is too tall for cell_height " + std::to_string(cfg.ch) + "; raise it");
    const float tile_world = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float tiles_x_f = std::ceil((g.bmax.x - g.bmin.x) / tile_world);
    const float tiles_z_f = std::ceil((g.bmax.z - g.bmin.z) / tile_world);
    constexpr float kMaxTiles = 1 << kMaxTileBits;
    // Multiplied as floats, since huge bounds could overflow an int before the limit is tested.
    if (std::max(tiles_x_f, 1.0f) * std::max(tiles_z_f, 1.0f) > kMaxTiles)
        return failure("the geometry needs more than " + std::to_string(1 << kMaxTileBits) +
                       " tiles; raise cell_size or tile_size");
    // Geometry with no width along an axis, such as a single wall, rounds to 0 tiles and still
    // needs one.
    const int tiles_x = std::max(1, static_cast<int>(tiles_x_f));
    const int tiles_z = std::max(1, static_cast<int>(tiles_z_f));

    // A 5 x 3 grid has 15 tiles, rounded up to 16, so 4 bits; the 18 left over are capped at 16. A
    // 100 x 100 grid needs 14 bits and leaves 8.
    const auto tile_bits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tiles_x * tiles_z))));
    const int poly_bits = std::min(kIdBits - tile_bits, 16);
    dtNavMeshParams params{};
    // Must be the same origin that build_tile() counts from, or tiles would sit in the wrong
    // cells.
    params.orig[0] = g.bmin.x;
    params.orig[1] = g.bmin.y;
    params.orig[2] = g.bmin.z;
    params.tileWidth = tile_world;
    params.tileHeight = tile_world;
    params.maxTiles = tiles_x * tiles_z;
    params.maxPolys = 1 << poly_bits;

    out.reset(dtAllocNavMesh());
    if (!out || dtStatusFailed(out->init(&params))) return failure("Detour could not set up the mesh");

    NavBuildResult result;
    BuildContext ctx;
    TileScratch scratch;
    const TileBins bins = bin_triangles(g, cfg, tiles_x, tiles_z, tile_world);
    for (int tz = 0; tz < tiles_z; ++tz) {
        for (int tx = 0; tx < tiles_x; ++tx) {
            unsigned char* data = nullptr;
            int size = 0;
            std::string error;
            if (!build_tile(ctx, g, bins, cfg, tx, tz, tiles_x, settings, scratch, data, size, error)) {
                out.reset();
                return failure(error);
            }
            if (!data) continue;
            // The header is at the front of the packed data. Its count is read before the buffer
            // is handed over.
            const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
            const int poly_count = header->polyCount;
            // The count is tested first, so an oversized tile never reaches addTile(). With
            // DT_TILE_FREE_DATA the mesh owns the buffer once the call succeeds; after a failure
            // it is still ours, hence the dtFree below.
            if (poly_count > params.maxPolys || dtStatusFailed(out->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                out.reset();
                return failure("tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                               ") has too many polygons; lower tile_size");
            }
            ++result.tiles;
            result.polygons += poly_count;
        }
    }
    // Walkable triangles were found earlier, but each can still vanish, as a ledge narrower than
    // twice the radius does.
    if (result.polygons == 0) {
        out.reset();
        return failure("no walkable area is left once the agent's radius and height are taken off");
    }
    result.ok = true;
    return result;
}

}  // namespace engine
