#pragma once
// The settings screen's volume slider: it shows the engine's listener volume at start and
// sets it on every change (0..1; not stored).
#include "engine/describe.h"
#include "engine/ui/selectables.h"

namespace hud {

class MasterVolumeControl : public engine::Component {
public:
    engine::Ref<engine::Slider> volumeSlider;

    void on_start();
    static void describe(engine::Describe<MasterVolumeControl>& d) {
        d.field("volumeSlider", &MasterVolumeControl::volumeSlider);
    }
};

}  // namespace hud
