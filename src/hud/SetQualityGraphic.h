#pragma once
// Applies the stored quality choice when a scene starts: the lowest level first, then the
// stored one; a value the settings never write leaves the lowest.
#include "engine/describe.h"

namespace hud {

class SetQualityGraphic : public engine::Component {
public:
    void on_start();
    static void describe(engine::Describe<SetQualityGraphic>&) {}
};

}  // namespace hud
