/*
 * Makes a blip and a border marker from the same prefab for each tracked object that is set, then
 * decides every frame which of the two is on the radar layer. on_start fills both lists in step,
 * so one index means the same object in each. Distances are measured from this component's own
 * object to the blip.
 */
#include "hud/Radar.h"

#include <algorithm>

#include "engine/math.h"
#include "engine/world.h"

namespace hud {

namespace {
// An unknown layer name leaves the object where it is.
void put_on(engine::SceneObject& o, int layer) {
    if (layer >= 0) o.set_layer(layer);
}
}  // namespace

void Radar::on_start() {
    radar_layer_ = world().layer_from_name("Radar");
    invisible_layer_ = world().layer_from_name("Invisible");
    for (const engine::Ref<engine::SceneObject>& tracked : trackedObjects) {
        // A tracked slot left empty in the scene keeps its index with no blip.
        engine::Ref<engine::SceneObject> blip, border;
        if (engine::SceneObject* t = tracked.get()) {
            const engine::Vec3 at = t->transform().position();
            blip = world().instantiate(radarPrefab, at, engine::identity_rotation());
            border = world().instantiate(radarPrefab, at, engine::identity_rotation());
        }
        radarObjects.push_back(blip);
        borderObjects.push_back(border);
    }
}

void Radar::on_frame() {
    const engine::Vec3 here = transform().position();
    // Both lists are open to the scene and other code, so the shorter one sets the limit.
    const size_t n = std::min(radarObjects.size(), borderObjects.size());
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* blip = radarObjects[i].get();
        engine::SceneObject* border = borderObjects[i].get();
        if (!blip || !border) continue;
        const engine::Vec3 to_blip = blip->transform().position() - here;
        // With switchDistance 50, a blip 80 units away is hidden and its marker stands 50 units
        // out; at exactly 50 the blip itself still shows.
        if (glm::length(to_blip) > switchDistance) {
            engine::Vec3 dir = engine::normalise(to_blip);
            // The aim is taken from helpTransform's own position, so the marker lies in line with
            // the blip only if that object stands at the radar's centre.
            if (engine::SceneObject* aim = helpTransform.get()) {
                aim->transform().look_at(blip->transform().position());
                dir = aim->transform().forward();
            }
            border->transform().set_position(here + dir * switchDistance);
            put_on(*blip, invisible_layer_);
            put_on(*border, radar_layer_);
        } else {
            put_on(*blip, radar_layer_);
            put_on(*border, invisible_layer_);
        }
    }
}

}  // namespace hud
