#pragma once
// Ground tiles laid at start: a grid of `ScaleX` by `ScaleY` tiles from the ground plane
// "Plane", alternating columns of the plane itself and of `smallTerrain`; the original
// plane then goes.
#include "engine/describe.h"

namespace aircraft {

class PlaneMaker : public engine::Component {
public:
    static constexpr float kPlaneSize = 10;  // units across a plane of scale 1

    engine::Ref<engine::SceneObject> go;  // "Plane", found at start
    float w = 0;                          // units across one tile
    int ScaleX = 0, ScaleY = 0;           // tiles along x and z
    engine::Ref<engine::SceneObject> smallTerrain;  // template

    void on_start();
    static void describe(engine::Describe<PlaneMaker>& d);
};

}  // namespace aircraft
