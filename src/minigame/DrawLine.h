#pragma once
// Aiming: press at the field, drag to aim, release to launch the volley upwards. The
// aiming line runs from `Ball` to the pointer.
#include <string>

#include "engine/describe.h"

namespace minigame {

class DrawLine : public engine::Component {
public:
    // The engine has no line renderer yet: the line's ends and widths are kept here.
    engine::Vec3 lineStart{0.0f};
    engine::Vec3 lineEnd{0.0f};
    float startWidth = 0.5f;
    float endWidth = 0.1f;
    engine::Vec3 mousePos{0.0f};
    int currLines = 0;
    engine::Ref<engine::SceneObject> lineGO;
    engine::Ref<engine::SceneObject> Ball;  // the ball to be launched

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
