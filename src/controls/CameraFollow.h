#pragma once
// Cameras that ride along with an object. `CameraFollow` keeps an offset that grows by one
// unit a second on each axis (the view draws away diagonally) and looks two thirds of the
// way to the target; `CameraFollowWithTag` keeps a fixed offset, which is how the drive
// rig's view root stays on the hull.
#include "engine/describe.h"

namespace controls {

class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> objectToFollow, target_object;
    float x_distance = 0, y_distance = 0, z_distance = 0;  // units from the followed object
    float dis = 0;  // seconds followed so far: added to each offset, in units

    void on_late_frame();
    static void describe(engine::Describe<CameraFollow>& d);
};

class CameraFollowWithTag : public engine::Component {
public:
    engine::Ref<engine::SceneObject> objectToFollow, target_object;
    float x_distance = 0, y_distance = 0, z_distance = 0;  // units from the followed object
    std::string tag_string;  // kept for the scenes; nothing reads it

    // Without a followed object the place is kept; without a target the facing is.
    void on_late_frame();
    static void describe(engine::Describe<CameraFollowWithTag>& d);
};

}  // namespace controls
