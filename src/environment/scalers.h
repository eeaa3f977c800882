#pragma once
// Pulsing beacons, growing shock rings and the screen fade at a stage's start.
#include "engine/describe.h"
#include "engine/gui/gui.h"
#include "engine/render/texture.h"
#include "engine/world.h"

namespace environment {

// Local scale swings between a and b as a sine of the time since start.
class SinScale : public engine::Component {
public:
    engine::Vec3 a{1.0f}, b{1.0f};
    float speed = 1;  // radians a second
    void on_frame();
    static void describe(engine::Describe<SinScale>& d) {
        d.field("a", &SinScale::a).field("b", &SinScale::b).field("speed", &SinScale::speed);
    }
};

// Grows by frame time / time on every axis while its count of seconds is at most 3.
class scale : public engine::Component {
public:
    float time = 3;  // seconds counted; the growth divides by it
    void on_frame();
    static void describe(engine::Describe<scale>& d) { d.field("time", &scale::time); }
};

// A ring that grows 5 units a second and, after a second, sinks faster and faster.
class ScaleAndMove : public engine::Component {
public:
    float t = 0;  // seconds since start
    void on_frame();
    static void describe(engine::Describe<ScaleAndMove>& d) { d.field("t", &ScaleAndMove::t); }
};

// From startFadeOut seconds on, the screen is covered by startColor fading in over
// fadeLength seconds; at 0.95 the cover goes and the stage shows as before.
class FadeOut : public engine::Component {
public:
    engine::Color startColor{0, 0, 0, 1};
    float fadeLength = 2;     // seconds
    float startFadeOut = 5;   // seconds
    float alphaFadeValue = 0;
    float t = 0;              // seconds since start
    engine::render::TextureRef blackTexture;  // 1 x 1 of startColor

    void on_start();
    void on_frame();
    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<FadeOut>& d);
};

// Kept on objects of the game's scenes; no behaviour.
class curve : public engine::Component {
public:
    static void describe(engine::Describe<curve>&) {}
};

}  // namespace environment
