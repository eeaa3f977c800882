#pragma once
// The floating on-screen joystick of the stages ("JoySickCirShower"): a finger on the
// left half grabs it and moves its base there; the knob's offset turns the yaw and
// pitch carriers, or steers the joystick drones in flight. A game controller's left
// stick moves the knob while no finger holds it. Runs in every GUI pass.
#include <vector>

#include "controls/joystick_common.h"

namespace controls {

class JoystickCircle : public JoystickBase {
public:
    // The density the sizes are authored for; also stands in for a screen reporting none.
    static constexpr float kReferenceDpi = 294.0f;

    std::vector<engine::Ref<engine::SceneObject>> joymissile;
    float degreeY = 0;
    engine::Ref<engine::SceneObject> freedroneButton;
    bool AllDronesAreFree = false;

    bool islefttouch = false;
    float dpi = 0;
    float dx = 0;
    float dy = 0;

    // How much the authored sizes grow on a screen of this density.
    static float size_scale(float dots_per_inch);

    void on_start();
    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<JoystickCircle>& d);

private:
    void find_drones();
    void steer(float dt);
    std::vector<engine::SceneObject*> found_;  // reused by every pass
};

}  // namespace controls
