#pragma once
// A push given once at creation: a constant force on the object's body, switched back to
// zero by the first frame more than 0.05 s later.
#include "engine/describe.h"
#include "engine/world.h"

namespace damage {

class OneOffPush : public engine::Component {
public:
    float ti = 0;  // creation time
    void on_frame();

protected:
    // Starts the push; m is the body's mass truncated to a whole number. No body: no push.
    template <class Force>
    void start(Force&& force_for_mass) {
        ti = static_cast<float>(world().time().time());
        if (const float* mass = body_mass()) begin(force_for_mass(truncated(*mass)));
    }

private:
    const float* body_mass() const;
    static float truncated(float mass);
    void begin(engine::Vec3 force);
    bool pushing_ = false;
};

}  // namespace damage
