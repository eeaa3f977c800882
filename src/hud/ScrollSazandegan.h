#pragma once
// The credits: `matnSazandegan` moves up by `speedup` units a second, never stopping.
#include "engine/describe.h"
#include "engine/world.h"

namespace hud {

class ScrollSazandegan : public engine::Component {
public:
    engine::Ref<engine::SceneObject> matnSazandegan;
    int speedup = 20;  // canvas units (or metres, off a canvas) per second
    float postext = 0, rrr = 0;  // not used

    void on_frame();
    static void describe(engine::Describe<ScrollSazandegan>& d) {
        d.field("matnSazandegan", &ScrollSazandegan::matnSazandegan)
            .field("speedup", &ScrollSazandegan::speedup)
            .field("postext", &ScrollSazandegan::postext)
            .field("rrr", &ScrollSazandegan::rrr);
    }
};

}  // namespace hud
