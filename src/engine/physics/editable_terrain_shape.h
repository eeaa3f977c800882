#pragma once
// A Bullet height field whose edits are taken in by region: the accelerator's chunks and
// the inner-edge data are refreshed only where samples changed, so a crater in a large
// terrain costs by its own size.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine {

// Samples x in [x0, x1), z in [z0, z1).
struct SampleRect {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

class EditableTerrainShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    // After the samples of `rect` changed in the data the shape points into.
    void refresh_region(const SampleRect& rect);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabb_min,
                             const btVector3& aabb_max) const override;

private:
    void refresh_chunks(const SampleRect& rect);
    void refresh_edges(const SampleRect& rect);

    // While set, a walk over the whole shape (the edge generator's outer loop) covers only
    // this local box; the generator's neighbour queries are small boxes and pass untouched.
    mutable bool limited_ = false;
    btVector3 limit_min_, limit_max_;
    SampleRect changed_;  // the samples of the edit being taken in
};

}  // namespace engine
