#pragma once
// The autoplay's hands on the screen, scripted through the engine's input as a player's
// would arrive. With the mouse there is one pointer: it lets go of the joystick before
// it clicks a button, and does one thing a frame. With touch one finger holds the
// joystick while another taps.
#include "app/options.h"
#include "engine/math_types.h"

namespace engine {
class Input;
class World;
}

namespace app {

// The world's input, which the runner and every play mode use; throws when the world has none.
engine::Input& input_of(engine::World& world);

class Hands {
public:
    Hands(engine::Input& input, PlayInput how) : input_(input), how_(how) {}

    // First thing every frame: a tap pressed last frame is lifted (which, with the mouse,
    // is all the pointer does this frame).
    void new_frame();

    bool holding() const { return holding_; }
    bool taps_while_holding() const { return how_ == PlayInput::Touch; }

    // Puts the joystick pointer down at `at`, or drags it there; false when the hand is
    // busy this frame.
    bool hold(engine::Vec2 at);
    // Grabs at `base`, then drags to `base` + `offset`. The joystick's base moves under a
    // grabbing finger, so grabbing at the same place every time jolts nothing.
    bool steer(engine::Vec2 base, engine::Vec2 offset) { return hold(holding_ ? base + offset : base); }
    void let_go();
    // Presses at `at` now and lifts at the next new_frame; false when busy.
    bool tap(engine::Vec2 at);

private:
    bool mouse_busy() const { return how_ == PlayInput::Mouse && acted_; }

    engine::Input& input_;
    PlayInput how_;
    bool holding_ = false;
    bool tap_down_ = false;
    bool acted_ = false;  // this frame's input has begun: the mouse does one thing a frame,
                          // and a new joystick finger goes down alone
    engine::Vec2 stick_at_{0, 0};
};

}  // namespace app
