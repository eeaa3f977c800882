#pragma once
// The four-step zoom ("ZoomHandler"): each press narrows the main camera's field of
// view to the next scale of the default and slows the joystick by the same scale; past
// the last step it returns to the first. The weapon selector resets it by setting
// `zoom_level` to 5 and pressing.
#include <vector>

#include "engine/describe.h"
#include "engine/world.h"
#include "engine/render/scene/camera.h"

namespace controls {

class zoom : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    float zoomSpeed = 5;
    int zoom_level = 0;
    std::vector<float> zoomScales{1.0f, 0.5f, 0.25f, 0.125f};
    float defaultFOV = 0;
    float targetFOV = 0;
    bool Bool_ZoomInHelp = false;
    bool Bool_FinishZoomInHelp = false;

    void on_start();
    void on_frame();
    void zoom_function();
    static void describe(engine::Describe<zoom>& d);
};

}  // namespace controls
