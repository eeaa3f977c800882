#pragma once
// Timed activation: EnableWithDelay switches `child` on `delay` seconds after its start
// and goes; DelayMake switches `child` on after `Delay` seconds, frees it from its parent
// and removes its own object (a holder that lets its load go). Both count scaled time.
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

class EnableWithDelay : public engine::Component {
public:
    engine::Ref<engine::SceneObject> child;
    float delay = 1;  // seconds

    void on_start();
    static void describe(engine::Describe<EnableWithDelay>& d) {
        d.field("child", &EnableWithDelay::child).field("delay", &EnableWithDelay::delay);
    }

private:
    engine::Routine enable_later();
};

class DelayMake : public engine::Component {
public:
    engine::Ref<engine::SceneObject> child;
    float Delay = 0;  // seconds
    float ti = 0;     // seconds since start

    void on_start() { ti = 0; }
    void on_frame();
    static void describe(engine::Describe<DelayMake>& d) {
        d.field("child", &DelayMake::child).field("Delay", &DelayMake::Delay).field("ti", &DelayMake::ti);
    }

private:
    bool done_ = false;
};

}  // namespace hud
