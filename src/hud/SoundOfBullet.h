#pragma once
// An enemy bullet whizzing past the player: once it has passed its closest point, a near
// pass (under NearDistance) plays the near sound and cracks the screen's glass for four
// seconds at a random place; a pass under three times that plays the far sound. The bullet
// is removed 15 seconds after it was fired.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/gui/gui_types.h"
#include "engine/ui/graphics.h"
#include "engine/world.h"

namespace engine {
class Gui;
}

namespace hud {

class SoundOfBullet : public engine::Component {
public:
    static constexpr float kGlassSeconds = 4;

    engine::Ref<engine::SceneObject> player;  // tagged "Player", found at start
    int NearDistance = 5;                     // metres
    engine::ClipRef BulletSoundNear, BulletSoundFar;
    engine::Sprite bulletOnWindow;  // the cracked glass
    int sizeOfImage = 100;          // pixels, before the random growth of the pass
    bool done = false;              // a sound was played (or the pass was too far)
    bool available = false;         // the glass shows
    float dis = 0;                  // metres to the player this frame
    float minDis = 1000000;         // the closest so far
    int w = 0, h = 0;               // screen size at start, pixels
    engine::Rect rect;              // the glass on the screen, pixels from the top left
    float ti = 0;                   // time of the near pass, seconds

    void on_start();
    void on_frame();
    static void describe(engine::Describe<SoundOfBullet>& d);

private:
    void near_pass();
};

// The glass of a near pass, on its own object so that it stays its full four seconds
// however soon the bullet goes.
class BulletGlass : public engine::Component {
public:
    engine::Sprite glass;
    engine::Rect rect;  // pixels from the top left, set by the bullet

    void on_gui(engine::Gui& gui);
    static void describe(engine::Describe<BulletGlass>& d) { d.field("glass", &BulletGlass::glass); }
};

}  // namespace hud
