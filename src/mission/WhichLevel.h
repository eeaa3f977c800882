#pragma once
// The stage banner: its image goes after WaitSeconds, its animator starts after 2 s.
#include "engine/describe.h"

namespace mission {

class WhichLevel : public engine::Component {
public:
    int WaitSeconds = 3;
    int MarhaheChand = 0;  // kept for the scenes

    void on_start();
    static void describe(engine::Describe<WhichLevel>& d) {
        d.field("WaitSeconds", &WhichLevel::WaitSeconds).field("MarhaheChand", &WhichLevel::MarhaheChand);
    }

private:
    engine::Routine hide_image();
    engine::Routine start_animator();
};

}  // namespace mission
