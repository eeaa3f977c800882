#pragma once
// A cool-down ring over a button: each time it is enabled it empties, locks the button
// on its parent, fills at fillSpeed x the stored value per second, then releases the
// button and hides itself.
#include <string>

#include "engine/describe.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectables.h"

namespace hud {

class CircleFillUI : public engine::Component {
public:
    engine::Ref<engine::Image> circleImage;
    float fillSpeed = 0.2f;
    engine::Ref<engine::Button> button;  // on the parent object, found when enabled
    std::string MemoryString;            // stored-settings key
    int speed = 0;                       // the stored value under MemoryString

    void on_enable();
    void on_frame();

    static void describe(engine::Describe<CircleFillUI>& d) {
        d.field("circleImage", &CircleFillUI::circleImage)
            .field("fillSpeed", &CircleFillUI::fillSpeed)
            .field("button", &CircleFillUI::button)
            .field("MemoryString", &CircleFillUI::MemoryString)
            .field("speed", &CircleFillUI::speed);
    }

private:
    void finish();
    float fill_ = 0;  // kept here too, so a ring without its image still releases the button
};

}  // namespace hud
