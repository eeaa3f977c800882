#include "hud/FPS_GUI.h"

#include <cmath>
#include <cstdio>

#include "engine/gui/gui.h"

namespace hud {

void FPS_GUI::on_frame() {
    ++frameCount;
    deltaTime += world().time().delta();
    if (updateRate <= 0) return;  // a scene's 0 would divide by zero: no measurement
    const float period = 1.0f / static_cast<float>(updateRate);
    if (deltaTime > period) {
        fps = static_cast<float>(frameCount) / deltaTime;
        frameCount = 0;
        deltaTime -= period;
    }
}

std::string_view FPS_GUI::format_n0(float value, std::array<char, 32>& out) {
    // Beyond a long's range (or NaN) there is no whole number to show.
    const double rounded = std::round(static_cast<double>(value));
    if (!(std::abs(rounded) < 1e15)) {
        out[0] = '-', out[1] = '\0';
        return {out.data(), 1};
    }
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(std::abs(rounded)));
    size_t at = 0;
    if (rounded < 0) out[at++] = '-';
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out[at++] = ',';
        out[at++] = digits[i];
    }
    return {out.data(), at};
}

void FPS_GUI::on_gui(engine::Gui& gui) {
    gui.label({10, 10, 100, 20}, format_n0(fps, shown_));
}

}  // namespace hud
