#pragma once
// Lays a column of buttons down the right edge of the screen: the first at the top margin,
// the last ending at the bottom margin, evenly apart.
#include <vector>

#include "engine/describe.h"
#include "engine/ui/canvas.h"

namespace hud {

class RightButtonAligner : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> buttons;
    float topBottomMargin = 50;  // canvas units above the first and below the last
    float buttonHeight = 100;    // canvas units
    float screenWidthOffset = 100;  // kept for scenes that set it; nothing reads it

    void on_start();
    // The gap between two buttons on a canvas H units high; 0 for a single button.
    float gap(float canvas_height) const;
    static void describe(engine::Describe<RightButtonAligner>& d) {
        d.field("buttons", &RightButtonAligner::buttons)
            .field("topBottomMargin", &RightButtonAligner::topBottomMargin)
            .field("buttonHeight", &RightButtonAligner::buttonHeight)
            .field("screenWidthOffset", &RightButtonAligner::screenWidthOffset);
    }
};

}  // namespace hud
