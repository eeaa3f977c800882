#pragma once
// The floating on-screen joystick of the stages ("JoySickCirShower"): a finger on the
// left half grabs it and moves its base there; the knob's offset turns the yaw and
// pitch carriers, or steers the joystick drones in flight. Runs in every GUI pass.
#include <vector>

#include "engine/gui/gui.h"
#include "engine/ui/graphics.h"

namespace controls {

class JoystickCircle : public engine::Component {
public:
    // The density the sizes are authored for; also stands in for a screen reporting none.
    static constexpr float kReferenceDpi = 294.0f;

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
    std::vector<engine::Ref<engine::SceneObject>> joymissile;
    float zoom_factor = 1;
    float degreeY = 0;
    engine::Ref<engine::SceneObject> freedroneButton;
    bool AllDronesAreFree = false;

    engine::Vec2 center{0, 0};
    engine::Vec2 screenPos{0, 0};
    engine::Vec2 distance_from_center{0, 0};
    float distance = 0;
    bool mousedown = false;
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
    engine::render::TextureRef big_, small_;
    std::vector<engine::SceneObject*> found_;  // reused by every pass
};

}  // namespace controls
