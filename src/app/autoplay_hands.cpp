/*
 * Turns holds, drags and taps into mouse or touch calls on the engine's input. new_frame clears
 * acted_ and lifts the last tap, so it must run before the other calls of a frame. Those check the
 * shared flags first, and a refused call sends nothing and changes no state.
 */
#include "app/autoplay_hands.h"

#include <stdexcept>

#include "engine/input/input.h"
#include "engine/world.h"

namespace app {

namespace {
// Finger ids of the touch hand. The joystick finger goes down alone, so it is the first
// touch and the one that presses "Fire1".
constexpr int kStickFinger = 0;
constexpr int kTapFinger = 1;
}  // namespace

engine::Input& input_of(engine::World& world) {
    engine::Input* input = world.service<engine::Input>();
    if (!input) throw std::runtime_error("the game needs the engine's input");
    return *input;
}

void Hands::new_frame() {
    acted_ = false;
    if (!tap_down_) return;
    tap_down_ = false;
    // With touch, this lift also keeps a new stick finger up until the next frame.
    acted_ = true;
    if (how_ == PlayInput::Mouse)
        input_.release_mouse(0);
    else
        input_.touch_up(kTapFinger);
}

bool Hands::hold(engine::Vec2 at) {
    if (mouse_busy()) return false;
    if (holding_) {
        // An unmoved stick leaves acted_ clear, so the mouse can still let go this frame.
        if (at == stick_at_) return true;
        if (how_ == PlayInput::Mouse)
            input_.move_mouse(at);
        else
            input_.touch_move(kStickFinger, at);
    } else {
        if (tap_down_ || (how_ == PlayInput::Touch && acted_)) return false;  // a tap finger would come first
        if (how_ == PlayInput::Mouse) {
            input_.move_mouse(at);
            input_.press_mouse(0);
        } else {
            input_.touch_down(kStickFinger, at);
        }
        holding_ = true;
    }
    stick_at_ = at;
    acted_ = true;
    return true;
}

void Hands::let_go() {
    // A busy mouse stays holding, with no word to the caller: check holding() and call again next
    // frame.
    if (!holding_ || mouse_busy()) return;
    if (how_ == PlayInput::Mouse)
        input_.release_mouse(0);
    else
        input_.touch_up(kStickFinger);
    holding_ = false;
    acted_ = true;
}

bool Hands::tap(engine::Vec2 at) {
    // With a held mouse, let_go takes frame 1, the tap frame 2 and its release frame 3.
    if (tap_down_ || mouse_busy() || (how_ == PlayInput::Mouse && holding_)) return false;
    if (how_ == PlayInput::Mouse) {
        input_.move_mouse(at);
        input_.press_mouse(0);
    } else {
        input_.touch_down(kTapFinger, at);
    }
    tap_down_ = true;
    acted_ = true;
    return true;
}

}  // namespace app
