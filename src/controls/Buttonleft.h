#pragma once
// Button commands that set the spinning boxes "leftbox" and "rightbox" spinning anew.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class Buttonleft : public engine::Component {
public:
    void RotateBoxLeft();
    void RotateBoxRight();
    static void describe(engine::Describe<Buttonleft>& d) {
        d.op("RotateBoxLeft", &Buttonleft::RotateBoxLeft).op("RotateBoxRight", &Buttonleft::RotateBoxRight);
    }

private:
    void spin(std::string_view box);
};

}  // namespace controls
