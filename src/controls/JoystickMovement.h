#pragma once
// The mouse joystick: like JoystickCircle but read from the GUI event's mouse position,
// unscaled, without drones or pause; a knob pulled past the rim is drawn on it, one
// pulled past twice the base's size snaps back and stops steering.
#include "engine/gui/gui.h"
#include "engine/ui/graphics.h"

namespace controls {

class JoystickMovement : public engine::Component {
public:
    engine::Sprite Big_CircleImage;
    engine::Sprite Small_CircleImage;
    engine::Ref<engine::SceneObject> RotateXobject;
    engine::Ref<engine::SceneObject> RotateYobject;
    int xCenter = 100;
    int yCenter = 100;
    bool Allow_move_JoyStick = false;
    bool Soft_Return_to_Center = true;
    float Speed_of_Return_to_Center = 1;
    float sizeOfBigCircle = 200;
    float sizeOfSmallCircle = 50;
    float zoom_factor = 1;

    engine::Vec2 center{0, 0};
    bool mousedown = false;
    engine::Vec2 screenPos{0, 0};
    engine::Vec2 distance_from_center{0, 0};
    float distance = 0;

    void on_start();
    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<JoystickMovement>& d);

private:
    engine::render::TextureRef big_, small_;
};

}  // namespace controls
