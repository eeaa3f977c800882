#pragma once
// The aiming line from just above the main camera to what its centre looks at: red on an
// enemy, green otherwise.
#include "engine/describe.h"
#include "engine/render/scene/line_renderer.h"

namespace missiles {

class KheibarTargetPointer : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Vec3 offset{0.0f, 10.0f, 0.0f};  // start of the line from the camera

    void on_create();
    void on_frame();

    static void describe(engine::Describe<KheibarTargetPointer>& d);

private:
    void set_colour(engine::Color c);
};

}  // namespace missiles
