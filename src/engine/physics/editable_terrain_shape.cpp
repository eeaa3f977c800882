#include "engine/physics/editable_terrain_shape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct GridPoint {
    int x = 0, z = 0;
};

// Whether the triangle with grid corners t has its edge data changed by an edit of `r`: it
// has a changed corner, or the triangle across one of its edges has (that triangle's far
// corner is one of the two grid points across the edge).
bool edge_data_changes(const SampleRect& r, const GridPoint (&t)[3]) {
    auto changed = [&r](int x, int z) { return x >= r.x0 && x < r.x1 && z >= r.z0 && z < r.z1; };
    for (const GridPoint& p : t)
        if (changed(p.x, p.z)) return true;
    for (int k = 0; k < 3; ++k) {
        const GridPoint p = t[k], q = t[(k + 1) % 3], own = t[(k + 2) % 3];
        if (p.z == q.z) {  // along x: the row on the far side from this triangle's own corner
            const int z = own.z > p.z ? p.z - 1 : p.z + 1;
            if (changed(p.x, z) || changed(q.x, z)) return true;
        } else if (p.x == q.x) {
            const int x = own.x > p.x ? p.x - 1 : p.x + 1;
            if (changed(x, p.z) || changed(x, q.z)) return true;
        } else if (changed(p.x, q.z) || changed(q.x, p.z)) {  // a diagonal: its cell's other corners
            return true;
        }
    }
    return false;
}

// Passes on only the triangles of the edge generator's outer walk whose edge data the edit
// changes; the generator's work per triangle (neighbour queries, angles) is what an edit costs.
class ChangedTriangles final : public btTriangleCallback {
public:
    ChangedTriangles(btTriangleCallback& inner, const SampleRect& changed, btVector3 scaling, btVector3 half)
        : inner_(inner), changed_(changed), scaling_(scaling), half_(half) {}
    void processTriangle(btVector3* triangle, int part, int index) override {
        GridPoint t[3];
        for (int k = 0; k < 3; ++k) {
            t[k].x = static_cast<int>(std::lround(triangle[k].x() / scaling_.x() + half_.x()));
            t[k].z = static_cast<int>(std::lround(triangle[k].z() / scaling_.z() + half_.z()));
        }
        if (edge_data_changes(changed_, t)) inner_.processTriangle(triangle, part, index);
    }

private:
    btTriangleCallback& inner_;
    const SampleRect& changed_;
    btVector3 scaling_, half_;
};

}  // namespace

void EditableTerrainShape::refresh_region(const SampleRect& rect) {
    if (rect.x1 <= rect.x0 || rect.z1 <= rect.z0) return;
    refresh_chunks(rect);
    if (getTriangleInfoMap()) refresh_edges(rect);
}

void EditableTerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabb_min,
                                               const btVector3& aabb_max) const {
    const bool whole = aabb_min.x() <= -BT_LARGE_FLOAT * 0.5f;
    if (limited_ && whole) {
        ChangedTriangles only(*callback, changed_, m_localScaling,
                              btVector3(m_width * 0.5f, 0.0f, m_length * 0.5f));
        btHeightfieldTerrainShape::processAllTriangles(&only, limit_min_, limit_max_);
        return;
    }
    btHeightfieldTerrainShape::processAllTriangles(callback, aabb_min, aabb_max);
}

// Chunk (cx, cz) spans samples cx * size to cx * size + size on each axis, both ends in,
// and holds their lowest and highest raw height (what buildAccelerator computes).
void EditableTerrainShape::refresh_chunks(const SampleRect& rect) {
    const int size = m_vboundsChunkSize;
    if (m_vboundsGrid.size() == 0 || size <= 0) return;
    const int cx0 = std::max((rect.x0 - 1) / size, 0), cz0 = std::max((rect.z0 - 1) / size, 0);
    const int cx1 = std::min((rect.x1 - 1) / size, m_vboundsGridWidth - 1);
    const int cz1 = std::min((rect.z1 - 1) / size, m_vboundsGridLength - 1);
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const int x0 = cx * size, z0 = cz * size;
            Range r(getRawHeightFieldValue(x0, z0), getRawHeightFieldValue(x0, z0));
            for (int z = z0; z <= std::min(z0 + size, m_heightStickLength - 1); ++z)
                for (int x = x0; x <= std::min(x0 + size, m_heightStickWidth - 1); ++x) {
                    const btScalar h = getRawHeightFieldValue(x, z);
                    r.min = std::min(r.min, h);
                    r.max = std::max(r.max, h);
                }
            m_vboundsGrid[cx + cz * m_vboundsGridWidth] = r;
        }
}

// The triangles touching a changed sample get their edge data made afresh (flags are only
// ever added by the generator, so stale entries are replaced, not updated).
void EditableTerrainShape::refresh_edges(const SampleRect& rect) {
    const int x0 = std::max(rect.x0 - 1, 0), z0 = std::max(rect.z0 - 1, 0);
    const int x1 = std::min(rect.x1, m_heightStickWidth - 1), z1 = std::min(rect.z1, m_heightStickLength - 1);
    btVector3 a, b;
    getVertex(x0, z0, a);
    getVertex(x1, z1, b);
    limit_min_ = a;
    limit_min_.setMin(b);
    limit_max_ = a;
    limit_max_.setMax(b);
    limit_min_.setY(-1e7f);
    limit_max_.setY(1e7f);

    changed_ = rect;
    btTriangleInfoMap* kept = getTriangleInfoMap();
    btTriangleInfoMap fresh;
    setTriangleInfoMap(nullptr);  // the generator fills only a shape without a map
    limited_ = true;
    btGenerateInternalEdgeInfo(this, &fresh);
    limited_ = false;
    setTriangleInfoMap(kept);
    for (int i = 0; i < fresh.size(); ++i) kept->insert(fresh.getKeyAtIndex(i), *fresh.getAtIndex(i));
}

}  // namespace engine
