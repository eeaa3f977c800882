#pragma once
// The mouse joystick: like JoystickCircle but read from the GUI event's mouse position,
// unscaled, without drones or pause; a knob pulled past the rim is drawn on it, one
// pulled past twice the base's size snaps back and stops steering.
#include "controls/joystick_common.h"

namespace controls {

class JoystickMovement : public JoystickBase {
public:
    void on_start() { start_joystick(); }
    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<JoystickMovement>& d);
};

}  // namespace controls
