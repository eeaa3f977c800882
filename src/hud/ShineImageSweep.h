#pragma once
// A light streak that sweeps across a button: an image inside a masking parent slides
// diagonally through the mask, brightest in the middle of its path, then waits and sweeps
// again. Runs on scaled time, so it rests while the game is paused.
#include "engine/describe.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace hud {

class ShineImageSweep : public engine::Component {
public:
    engine::Vec2 direction{1, 1};  // normalised at creation
    float speed = 1200;            // canvas units per second
    float repeatDelay = 0.12f;     // seconds between sweeps
    float maxAlpha = 0.8f;
    float fadeWidth = 60;          // how wide the lit middle of the path is
    bool loopForever = true;
    engine::Ref<engine::RectTransform> rt;        // its own
    engine::Vec3 basePos{0};                      // its local position at creation
    engine::Ref<engine::RectTransform> maskRect;  // the first on itself or its parents

    void on_create();
    void on_enable();
    void on_disable();
    static void describe(engine::Describe<ShineImageSweep>& d);

    // The streak's alpha at `p` (0..1) along its path.
    float alpha_at(float p) const;

private:
    engine::Routine loop();
    engine::Routine sweep();
    void set_alpha(float a);  // the image keeps its red, green and blue
};

}  // namespace hud
