#pragma once
// How the autoplay aims through the on-screen joystick: the turn the eye still needs,
// how the joystick's two carriers move it as they stand, the knob offset that makes the
// turn, and where to aim so that a round meets a moving target.
#include "engine/math_types.h"

namespace engine {
class Transform;
}

namespace app {

// Degrees the eye must turn, in its own frame: yaw positive to the right, pitch positive
// nose down (the senses in which the joystick turns for a knob right of and below its base).
struct AimError {
    float yaw = 0;
    float pitch = 0;
    float size() const;
};

// The turn that points the eye's forward axis at `point`.
AimError aim_error(const engine::Transform& eye, engine::Vec3 point);

// How a degree of each carrier's turn changes the aim error. With the yaw carrier above
// the pitch carrier this is close to minus one on the diagonal; with the yaw carrier
// below it (turned about an axis the pitch has tilted), pitch fades and then reverses as
// the view turns away from the pitch carrier's forward.
struct StickResponse {
    engine::Vec2 per_yaw{-1, 0};    // (yaw, pitch) error change per degree of yaw carrier turn
    engine::Vec2 per_pitch{0, -1};  // and per degree of pitch carrier turn
};

// The response as the carriers stand now: the yaw carrier turning about its own vertical
// axis, the pitch carrier about its own horizontal one, each taking the eye with it.
StickResponse stick_response(const engine::Transform& eye, engine::Vec3 point, const engine::Transform& yaw_carrier,
                             const engine::Transform& pitch_carrier);

// What the knob's offset does: each steering pass of a frame turns by offset x frame time
// x zoom / 25 degrees, so a held offset turns passes x offset x zoom / 25 degrees a second.
struct Stick {
    float zoom = 1;                // the joystick's gain, set by the zoom
    int passes = 3;                // steering passes in a frame whose input moves the knob
    engine::Vec2 base{320, 360};   // where the finger grabs; the base moves under it
    engine::Vec2 reach{300, 300};  // how far the finger can go from the base, per axis
};

// The joystick as a player's thumb finds it on a screen: grabbed a quarter across and
// halfway down, the finger kept on the left half where the joystick follows it.
Stick stick_on_screen(int width, int height, float zoom);

// The knob offset (GUI pixels, x right, y down) that removes `error` within a short settle
// time (at once when the frame is longer) while following an aim point that itself moves
// across the view at `drift` degrees a second; kept inside the reach, its direction
// unchanged.
engine::Vec2 knob_offset(AimError error, AimError drift, float dt, const Stick& stick,
                         const StickResponse& response = {});

// Where to aim a round flying straight at `speed` from `muzzle` so that it meets a target
// at `position` moving at `velocity`; the position itself when the round cannot catch it.
engine::Vec3 lead_point(engine::Vec3 muzzle, engine::Vec3 position, engine::Vec3 velocity, float speed);

}  // namespace app
