#pragma once
// Drag to look: the first touch's movement turns the object; the last step keeps
// turning it after the finger lifts.
#include "controls/drag_look.h"

namespace controls {

class TouchInput : public DragLook {
public:
    TouchInput() : DragLook(0.0001f) {}

    void on_frame();
    static void describe(engine::Describe<TouchInput>& d) { describe_drag(d); }
};

}  // namespace controls
