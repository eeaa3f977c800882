#pragma once
// A car driven by on-screen buttons: each command sets one motion flag and clears the rest.
#include "engine/describe.h"

namespace vehicles {

class CarMoverOv : public engine::Component {
public:
    engine::Ref<engine::SceneObject> object_to_move;
    int speed = 20;
    int turnspeed = 100;  // degrees per second
    bool forward = false;
    bool backward = false;
    bool right = false;
    bool left = false;

    void go_forward() { set(true, false, false, false); }
    void go_backward() { set(false, true, false, false); }
    void rotate_right() { set(false, false, true, false); }
    void rotate_left() { set(false, false, false, true); }
    void stop_move() { set(false, false, false, false); }
    void false_all() { set(false, false, false, false); }

    void on_frame();
    static void describe(engine::Describe<CarMoverOv>& d);

private:
    void set(bool f, bool b, bool r, bool l) {
        forward = f;
        backward = b;
        right = r;
        left = l;
    }
};

}  // namespace vehicles
