#pragma once
// The boost stage of a two-stage rocket: each "Fire1" press pushes it up; at height 500
// the push stops and HomingMissileC takes over.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace missiles {

class Missile : public engine::Component {
public:
    static constexpr float kHandOverHeight = 500;

    int Shetab = 10;
    engine::ClipRef audio;
    bool done = false;

    void on_frame();
    static void describe(engine::Describe<Missile>& d);
};

}  // namespace missiles
