#include "engine/physics/editable_terrain_shape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>

namespace engine {

void EditableTerrainShape::refresh_region(const SampleRect& rect) {
    if (rect.x1 <= rect.x0 || rect.z1 <= rect.z0) return;
    refresh_chunks(rect);
    if (getTriangleInfoMap()) refresh_edges(rect);
}

void EditableTerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabb_min,
                                               const btVector3& aabb_max) const {
    const bool whole = aabb_min.x() <= -BT_LARGE_FLOAT * 0.5f;
    if (limited_ && whole) {
        btHeightfieldTerrainShape::processAllTriangles(callback, limit_min_, limit_max_);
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
