#pragma once
#include <chrono>

#include "app/options.h"
#include "engine/world.h"

namespace app {

class Session;

// Plays the world in a window until it quits, the frame limit or the end of the
// session (its player's stage or campaign, or its replay); returns false (with `error`)
// when no window can be opened. The session acts ahead of each frame, after the window's
// own input (which a replay leaves out). On leaving it prints one line:
// "window: WxH, renderer R, quality Q, N frames in S s, F fps, C cores".
bool run_window(engine::World& world, const Options& options, std::string& error, Session* session = nullptr);

// Runs the world offscreen for the frames asked and writes the last one to a PNG.
bool run_screenshot(engine::World& world, const Options& options, std::string& error);

// Holds the window's loop to `fps` frames a second when the display does not: when the
// swap interval could not be set, or when presents return at once (a virtual display),
// which the time the first presents took shows. With vsync working it only watches; fps 0
// never waits.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    FramePacer(int fps, bool swap_interval_set);
    // After each present, with how long it took: sleeps out the rest of the frame when pacing.
    void after_present(Clock::duration present_took);
    bool pacing() const { return pacing_; }

    static constexpr int kWatchedFrames = 20;

private:
    Clock::duration period_{};
    Clock::time_point deadline_;
    Clock::duration presenting_{};  // the watched presents, together
    int watched_ = 0;
    bool pacing_ = false, watching_ = false;
};

}  // namespace app
