#pragma once
// Cameras that draw into a texture the size of the screen, for the special cameras, and
// two components kept for scenes that name them.
#include "engine/describe.h"

namespace hud {

class textureRendererSizeMatcher : public engine::Component {
public:
    int rt = 0;  // the render target made at start (its id); 0 before

    void on_start();
    static void describe(engine::Describe<textureRendererSizeMatcher>& d) {
        d.field("rt", &textureRendererSizeMatcher::rt);
    }
};

// Kept for scenes that name them; they do nothing.
class getParent : public engine::Component {
public:
    static void describe(engine::Describe<getParent>&) {}
};
class textureRenderSizeMatcher : public engine::Component {
public:
    static void describe(engine::Describe<textureRenderSizeMatcher>&) {}
};

}  // namespace hud
