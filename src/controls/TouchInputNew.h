#pragma once
// Drag to look through a moving-average filter of the first touch's movement.
#include <vector>

#include "controls/drag_look.h"

namespace controls {

class TouchInputNew : public DragLook {
public:
    TouchInputNew() : DragLook(0.1f) {}

    int filterSize = 5;
    std::vector<engine::Vec2> pointbuffer = std::vector<engine::Vec2>(5, engine::Vec2(0));
    int ctr = 0;
    engine::Vec2 sumpoint{0, 0};
    engine::Vec2 newest{0, 0};
    engine::Vec2 oldest{0, 0};
    float ave_v = 0;
    float ave_h = 0;
    engine::Vec2 ave_point{0, 0};

    // The ring holds filterSize samples (at least one).
    int ring_size() const { return filterSize > 1 ? filterSize : 1; }

    void on_start();
    void on_frame();
    static void describe(engine::Describe<TouchInputNew>& d);

private:
    void fit_ring();
    void add_sample(engine::Vec2 sample);
};

}  // namespace controls
