/*
 * Lays a grid of ground tiles once at start, using an object found by name as both the template
 * and the origin, and then removes that object.
 */
#include "aircraft/PlaneMaker.h"

#include "engine/world.h"

namespace aircraft {

void PlaneMaker::on_start() {
    go = world().find("Plane");
    engine::SceneObject* plane = go.get();
    if (!plane) return;
    const engine::Transform& t = plane->transform();
    // A scale of 2 gives tiles 20 units wide. The x scale also sets the spacing along z, so tile
    // (1, 2) lies at an offset of (20, 0, 40).
    w = t.lossy_scale().x * kPlaneSize;
    const engine::Vec3 origin = t.position();
    const engine::Quat rotation = t.rotation();
    for (int i = 0; i < ScaleX; ++i)
        for (int j = 0; j < ScaleY; ++j) {
            const engine::Vec3 at = origin + engine::Vec3(w * static_cast<float>(i), 0, w * static_cast<float>(j));
            engine::Ref<engine::SceneObject> tile = world().instantiate(i % 2 == 1 ? smallTerrain : go, at, rotation);
            // A maker on the plane itself must not lay tiles again from each copy.
            if (auto* maker = tile ? tile->get_component<PlaneMaker>() : nullptr) maker->set_enabled(false);
        }
    // Removed last, since the even columns are copied from it; the tile at (0, 0) takes its place.
    world().remove(*plane);
}

void PlaneMaker::describe(engine::Describe<PlaneMaker>& d) {
    d.field("go", &PlaneMaker::go)
        .field("w", &PlaneMaker::w)
        .field("ScaleX", &PlaneMaker::ScaleX)
        .field("ScaleY", &PlaneMaker::ScaleY)
        .field("smallTerrain", &PlaneMaker::smallTerrain);
}

}  // namespace aircraft
