#pragma once
// Shows and hides a target icon; scenes bind Hide and Show to events.
#include "engine/describe.h"

namespace hud {

class TargetIconHider : public engine::Component {
public:
    engine::Ref<engine::SceneObject> g;

    void Hide();
    void Show();

    static void describe(engine::Describe<TargetIconHider>& d) {
        d.field("g", &TargetIconHider::g).op("Hide", &TargetIconHider::Hide).op("Show", &TargetIconHider::Show);
    }
};

}  // namespace hud
