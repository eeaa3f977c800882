#pragma once
// Fits its panel into the display's safe area once, when it is created: the anchors become
// the safe area as fractions of the screen, so nothing on the panel sits under a notch.
#include "engine/describe.h"
#include "engine/ui/canvas.h"

namespace hud {

class SafeAreaFitter : public engine::Component {
public:
    engine::Ref<engine::RectTransform> panel;  // its own rect when not set

    void on_create();
    static void describe(engine::Describe<SafeAreaFitter>& d) { d.field("panel", &SafeAreaFitter::panel); }
};

}  // namespace hud
