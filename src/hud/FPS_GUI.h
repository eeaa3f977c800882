#pragma once
// The frame rate in the top-left corner of the test scenes, measured over a quarter of a
// second (by default) and drawn as a whole number.
#include <array>
#include <string_view>

#include "engine/describe.h"

namespace engine {
class Gui;
}

namespace hud {

class FPS_GUI : public engine::Component {
public:
    int updateRate = 4;    // measurements a second
    int frameCount = 0;    // frames in this measurement
    float deltaTime = 0;   // seconds in this measurement
    float fps = 0;         // the last measurement, frames a second

    void on_frame();
    void on_gui(engine::Gui& gui);
    // `value` rounded to a whole number with thousands separators ("1,234"), into `out`.
    static std::string_view format_n0(float value, std::array<char, 32>& out);
    static void describe(engine::Describe<FPS_GUI>& d) {
        d.field("updateRate", &FPS_GUI::updateRate)
            .field("frameCount", &FPS_GUI::frameCount)
            .field("deltaTime", &FPS_GUI::deltaTime)
            .field("fps", &FPS_GUI::fps);
    }

private:
    std::array<char, 32> shown_{};
};

}  // namespace hud
