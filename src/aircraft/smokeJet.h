#pragma once
// A jet's smoke trails (its direct children) and the roar of its take-off.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace aircraft {

class smokeJet : public engine::Component {
public:
    static constexpr float kVolume = 0.1f;

    engine::ClipRef Sound;

    void EnableSmokeOfJet();
    static void describe(engine::Describe<smokeJet>& d);
};

}  // namespace aircraft
