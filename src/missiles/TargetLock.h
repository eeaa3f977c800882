#pragma once
// The screen-centre target lock on "RadarShower": every 11 frames the enemy nearest the
// centre of `cam`'s view (within 50 pixels) becomes the candidate, and the lock follows
// it. The lock is what guided missiles fly at; it keeps its last value between searches.
#include <cstdint>
#include <vector>

#include "engine/describe.h"
#include "engine/render/scene/camera.h"
#include "shared/markers.h"

namespace missiles {

class TargetLock : public engine::Component {
public:
    static constexpr float kLockRadius = 50;  // raw screen pixels
    static constexpr int kSearchEvery = 10;   // the search runs when ps had reached this

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::SceneObject> scopeImage1;  // plain reticle
    engine::Ref<engine::SceneObject> scopeImage2;  // locked reticle
    engine::Ref<engine::SceneObject> target_to_be_destroyed;
    engine::Ref<engine::SceneObject> target;
    bool available = false;
    float min_dis = 0;
    engine::Vec2 center{0.0f};
    int ps = 0;  // a byte: wraps at 256
    engine::Ref<engine::SceneObject> ScudAI;
    engine::Ref<shared::TargetToBeDestroyed> scudTarget;

    void on_create();
    void on_frame();

    static void describe(engine::Describe<TargetLock>& d);

private:
    void measure_centre();
    void search(const engine::Camera& view);
    void consider(const engine::Camera& view, engine::SceneObject& candidate);
    std::vector<engine::SceneObject*> gos;  // candidates of the current search; emptied after it
};

}  // namespace missiles
