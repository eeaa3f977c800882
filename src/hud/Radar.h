#pragma once
// The world-space radar seen by a separate radar camera: a blip per tracked object,
// and a border marker on the rim of the range for blips beyond it. Which of the two a
// camera showing only the "Radar" layer sees is switched by layer.
#include <vector>

#include "engine/describe.h"

namespace hud {

class Radar : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> trackedObjects;
    engine::Ref<engine::SceneObject> radarPrefab;  // template of a blip
    std::vector<engine::Ref<engine::SceneObject>> radarObjects;   // one blip per tracked object
    std::vector<engine::Ref<engine::SceneObject>> borderObjects;  // one marker per tracked object
    float switchDistance = 0;  // radius of the range in world units
    engine::Ref<engine::SceneObject> helpTransform;  // only aimed, to find the rim point

    void on_start();
    void on_frame();

    static void describe(engine::Describe<Radar>& d) {
        d.field("trackedObjects", &Radar::trackedObjects)
            .field("radarPrefab", &Radar::radarPrefab)
            .field("radarObjects", &Radar::radarObjects)
            .field("borderObjects", &Radar::borderObjects)
            .field("switchDistance", &Radar::switchDistance)
            .field("helpTransform", &Radar::helpTransform);
    }

private:
    int radar_layer_ = -1, invisible_layer_ = -1;  // -1: the build defines no such layer
};

}  // namespace hud
