#pragma once
// Aiming: press at the field, drag to aim, release to launch the volley upwards. The
// aiming line runs from `Ball` to the pointer.
#include <string>

#include "engine/describe.h"
#include "engine/render/scene/line_renderer.h"

namespace minigame {

class DrawLine : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> line;  // on `lineGO` while aiming
    engine::Vec3 mousePos{0.0f};
    engine::MaterialRef material;            // the line's
    int currLines = 0;
    engine::Ref<engine::SceneObject> lineGO;
    engine::Ref<engine::SceneObject> Ball;  // the ball to be launched

    static constexpr float START_WIDTH = 0.5f;  // at the ball
    static constexpr float END_WIDTH = 0.1f;    // at the pointer
    // A shot counts only between these angles (degrees from the +x axis): upwards.
    static constexpr float MIN_ANGLE = 10;
    static constexpr float MAX_ANGLE = 170;

    void on_frame();
    static void describe(engine::Describe<DrawLine>& d);

private:
    void start_line();
    void release();
};

}  // namespace minigame
