#pragma once
// Free flight from the keyboard (no on-screen controls): Q and E roll, and turn a little
// with the roll; W and S pitch; the aircraft always flies on along its nose.
#include "engine/describe.h"

namespace aircraft {

class PlaneController : public engine::Component {
public:
    float moveSpeed = 50;   // units per second
    float pitchSpeed = 45;  // degrees per second at full input
    float rollSpeed = 60;
    float turnFactor = 2;
    float rollInput = 0;   // -1, 0 or 1
    float pitchInput = 0;  // -1, 0 or 1

    void on_frame();
    static void describe(engine::Describe<PlaneController>& d);
};

}  // namespace aircraft
