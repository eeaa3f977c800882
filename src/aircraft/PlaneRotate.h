#pragma once
// Roll from the keyboard: Down Arrow rolls one way and Up Arrow the other, 10 degrees a
// second about the aircraft's nose. PlaneRotateBySensor behaves the same.
#include "engine/describe.h"

namespace aircraft {

class PlaneRotate : public engine::Component {
public:
    static constexpr float kRollSpeed = 10;  // degrees per second
    bool allow_downrotate = false;           // Down Arrow held
    bool allow_uprotate = false;             // Up Arrow held

    void on_frame();
    template <class T>
    static void describe(engine::Describe<T>& d) {
        d.field("allow_downrotate", &PlaneRotate::allow_downrotate).field("allow_uprotate", &PlaneRotate::allow_uprotate);
    }
};

class PlaneRotateBySensor : public PlaneRotate {};

}  // namespace aircraft
