#pragma once
// The first-person kit's loose item (a can, a box): a hit or a blast gives it a push upwards
// and away and a knock.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace platform {

class ItemImpact : public engine::Component {
public:
    float pushSpeed = 4;  // units/s given to its body
    engine::ClipRef knockSound;
    int impacts = 0;      // hits taken

    void ImpactReceived();

    static void describe(engine::Describe<ItemImpact>& d);
};

}  // namespace platform
