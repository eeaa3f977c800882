#pragma once
// What the two on-screen joysticks share: their authored fields and working state, the
// knob's glide back, the rings they draw, the carriers they turn; and the helpers the
// other sticks use too.
#include <optional>

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/ui/graphics.h"

namespace controls {

// Joystick offsets of this many pixels turn the carriers one degree per second.
inline constexpr float kPixelsPerDegree = 25.0f;
// Game controller sticks nearer the middle than this (of a full throw) rest.
inline constexpr float kStickDeadZone = 0.15f;

// The square of side `side` centred on `centre`.
engine::Rect square_at(engine::Vec2 centre, float side);
// A GUI coordinate truncated to whole pixels (saturating, NaN to 0).
int to_pixel(float v);
// Yaw about the x carrier's own vertical axis, pitch about the y carrier's own
// horizontal axis.
void turn_carriers(engine::SceneObject& x_carrier, engine::SceneObject& y_carrier, float yaw, float pitch);
// The game controller's left stick in GUI directions (y down), at most a full throw
// long; nothing while it rests inside the dead zone.
std::optional<engine::Vec2> stick_deflection(const engine::Input& input);

class JoystickBase : public engine::Component {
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
    engine::Vec2 screenPos{0, 0};
    engine::Vec2 distance_from_center{0, 0};
    float distance = 0;
    bool mousedown = false;

protected:
    // The fields a stage authors, from Big_CircleImage to sizeOfSmallCircle, in order.
    template <class J>
    static void describe_authored(engine::Describe<J>& d) {
        d.field("Big_CircleImage", &JoystickBase::Big_CircleImage)
            .field("Small_CircleImage", &JoystickBase::Small_CircleImage)
            .field("RotateXobject", &JoystickBase::RotateXobject)
            .field("RotateYobject", &JoystickBase::RotateYobject)
            .field("xCenter", &JoystickBase::xCenter)
            .field("yCenter", &JoystickBase::yCenter)
            .field("Allow_move_JoyStick", &JoystickBase::Allow_move_JoyStick)
            .field("Soft_Return_to_Center", &JoystickBase::Soft_Return_to_Center)
            .field("Speed_of_Return_to_Center", &JoystickBase::Speed_of_Return_to_Center)
            .field("sizeOfBigCircle", &JoystickBase::sizeOfBigCircle)
            .field("sizeOfSmallCircle", &JoystickBase::sizeOfSmallCircle);
    }

    // The knob on the base, and the ring textures.
    void start_joystick();
    // The start of every pass: the centre from the base, then the knob glides back,
    // exponentially with the soft return, else at once.
    void return_knob(float dt);
    // The knob at `knob`: its offset and that offset's length.
    void place_knob(engine::Vec2 knob);
    // One pass's yaw (x) and pitch (y) for the knob's offset.
    engine::Vec2 steering(float dt) const;
    void draw(engine::Gui& gui, engine::Vec2 knob) const;

private:
    engine::render::TextureRef big_, small_;
};

}  // namespace controls
