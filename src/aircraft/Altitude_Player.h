#pragma once
// The player's climb and descent in the flying stages: two on-screen buttons start a climb
// or a descent of the player's vehicle that runs until its ceiling or floor (there is no
// stop button), and a label shows the height.
#include <string>

#include "engine/describe.h"

namespace aircraft {

// The label's text of a height: the shortest decimal text of the float with at most 7
// significant digits, '.' as the decimal point whatever the locale.
std::string altitude_text(float height);

class Altitude_Player : public engine::Component {
public:
    engine::Ref<engine::SceneObject> txt;  // its text shows the height
    float MaxAltMojaz = 0;                 // ceiling, world height
    float MinAltMojaz = 0;                 // floor, world height
    float speedALT = 20;                   // units per second
    bool goh = false;                      // climbing
    bool god = false;                      // descending
    engine::Ref<engine::SceneObject> Palyerws;  // kept for the scenes; nothing reads it

    void on_frame();
    void UP_Altitude() {
        goh = true;
        god = false;
    }
    void Down_Altitude() {
        goh = false;
        god = true;
    }
    static void describe(engine::Describe<Altitude_Player>& d);

private:
    void move(engine::Transform& v, float dy);
};

}  // namespace aircraft
