/*
 * A press picks the next scale and sets a target angle; the frames after it ease the camera
 * towards that angle. on_start has to come before the first press, because the targets are
 * fractions of the default angle it records.
 */
#include "controls/zoom.h"

#include <cmath>

#include "controls/JoystickCircle.h"
#include "engine/math.h"

namespace controls {

void zoom::on_start() {
    if (!cam) cam = engine::Camera::main(world());
    // Target and default start equal, so the view stays still until a press.
    if (engine::Camera* c = cam.get()) defaultFOV = targetFOV = c->field_of_view;
}

void zoom::zoom_function() {
    Bool_ZoomInHelp = true;
    const int steps = static_cast<int>(zoomScales.size());
    if (steps == 0) return;
    // Any level outside the steps (the selector's reset sets 5) starts again at 0.
    zoom_level = zoom_level >= 0 && zoom_level < steps - 1 ? zoom_level + 1 : 0;
    const float s = zoomScales[static_cast<size_t>(zoom_level)];
    Bool_FinishZoomInHelp = zoom_level == steps - 1;
    // With a default of 60, the scale 0.25 gives a target of 15.
    targetFOV = s * defaultFOV;
    if (engine::SceneObject* o = world().find("JoySickCirShower"))
        if (auto* joystick = o->get_component<JoystickCircle>()) joystick->zoom_factor = s;
}

void zoom::on_frame() {
    engine::Camera* c = cam.get();
    if (!c || std::fabs(c->field_of_view - targetFOV) <= 0.01f) return;
    // At speed 5, a 0.02 s frame closes a tenth of the gap; the clamp keeps a long frame from
    // overshooting.
    c->field_of_view += (targetFOV - c->field_of_view) * engine::clamp01(zoomSpeed * world().time().delta());
}

void zoom::describe(engine::Describe<zoom>& d) {
    d.field("cam", &zoom::cam)
        .field("zoomSpeed", &zoom::zoomSpeed)
        .field("zoom_level", &zoom::zoom_level)
        .field("zoomScales", &zoom::zoomScales)
        .field("defaultFOV", &zoom::defaultFOV)
        .field("targetFOV", &zoom::targetFOV)
        .field("Bool_ZoomInHelp", &zoom::Bool_ZoomInHelp)
        .field("Bool_FinishZoomInHelp", &zoom::Bool_FinishZoomInHelp)
        .op("zoom_function", &zoom::zoom_function);
}

}  // namespace controls
