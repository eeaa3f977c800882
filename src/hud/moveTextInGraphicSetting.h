#pragma once
// The settings screen's crawling caption: `TextRight2Left` moves along +x by `speedup`
// units a second (scaled time), never wrapped or reset.
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

class moveTextInGraphicSetting : public engine::Component {
public:
    engine::Ref<engine::SceneObject> TextRight2Left;
    int speedup = 20;  // canvas units (or metres, off a canvas) per second

    void on_frame();
    static void describe(engine::Describe<moveTextInGraphicSetting>& d) {
        d.field("TextRight2Left", &moveTextInGraphicSetting::TextRight2Left)
            .field("speedup", &moveTextInGraphicSetting::speedup);
    }
};

}  // namespace hud
