#pragma once
// A row of bullet icons on the screen that grows by one every quarter second, with a click
// each, up to ten. It counts once a frame however many interface passes the frame has.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/gui/gui.h"
#include "engine/ui/graphics.h"

namespace infantry {

class ScreenBullet : public engine::Component {
public:
    engine::ClipRef BulletSound;
    bool done = false;       // kept for the scenes
    bool available = false;  // kept for the scenes
    engine::Sprite bulletOnWindow;
    int sizeOfImage = 40;    // pixels, the side of each icon
    int w = 0, h = 0;        // the screen's size at creation, pixels
    engine::Rect rect{0, 0, 0, 0};  // the icon last drawn
    float ti = 0;            // seconds since the last icon
    int j = 0;               // icons shown

    void on_create();
    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<ScreenBullet>& d);

private:
    uint64_t counted_frame_ = 0;
};

}  // namespace infantry
