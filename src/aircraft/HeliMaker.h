#pragma once
// A helicopter spawner: every `rate` seconds, until `Number` are made, a copy of `Go` on the
// spawner's own route, each `distanceBetween` further along x and wrapped within
// `maxDistance` (no wrap when `maxDistance` is 0 or less).
#include "engine/describe.h"

namespace aircraft {

class HeliMaker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Go;  // template
    engine::Vec3 v3{0.0f};                // the last spawn point
    int Number = 0;
    int distanceBetween = 0;  // units along x between spawns
    int maxDistance = 0;      // units: the x offset wraps within it
    float rate = 0;           // seconds between spawns
    float ti = 0;             // time of the last spawn, seconds
    int ctr = 0;              // helicopters made

    void on_start();
    void on_frame();
    static void describe(engine::Describe<HeliMaker>& d);

private:
    void spawn();
};

}  // namespace aircraft
