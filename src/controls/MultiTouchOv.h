#pragma once
// Touch test screen: lists the touches left and right of `screenwidth` and counts them.
#include <string>

#include "engine/describe.h"
#include "engine/world.h"
#include "engine/ui/graphics.h"

namespace controls {

class MultiTouchOv : public engine::Component {
public:
    static constexpr int kUnset = -1;
    int screenwidth = kUnset;  // the screen's width unless the stage sets another
    engine::Ref<engine::Text> textleft;
    engine::Ref<engine::Text> textright;
    engine::Ref<engine::Text> textcenter;

    void on_create();
    void on_start();
    void on_frame();
    static void describe(engine::Describe<MultiTouchOv>& d);

private:
    std::string left_, right_;  // built here, copied into the labels' kept capacity
};

}  // namespace controls
