#pragma once
// A canvas element that sits over a world object on screen: put it in a canvas hung
// under that object (a brick's life number). Its rect is anchored at the canvas's
// bottom left and moved to the object's screen point every late frame.
#include "engine/describe.h"

namespace minigame {

class WorldLabel : public engine::Component {
public:
    void on_enable() { place(); }
    void on_late_frame() { place(); }
    void place();

    static void describe(engine::Describe<WorldLabel>&) {}
};

}  // namespace minigame
