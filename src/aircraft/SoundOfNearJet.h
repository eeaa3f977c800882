#pragma once
// The roar of a jet passing the player: once the jet has passed its closest point, a pass
// that came within `NearDistance` plays `SoundNear` at the player, once.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace aircraft {

class SoundOfNearJet : public engine::Component {
public:
    static constexpr float kVolume = 0.2f;

    engine::Ref<engine::SceneObject> player;  // tagged "Player", found at start
    int NearDistance = 5;                     // units
    engine::ClipRef SoundNear;
    bool done = false;       // it has played
    float dis = 0;           // units to the player this frame
    float minDis = 1000000;  // the closest so far

    void on_start();
    void on_frame();
    static void describe(engine::Describe<SoundOfNearJet>& d);
};

}  // namespace aircraft
