/*
 * Keeps running state and elapsed time apart, so stopping holds the count and resetting leaves the
 * clock running or stopped as it was.
 */
#pragma once
// The elapsed stage clock "mm:ss" in "TimerTitle".
#include "engine/describe.h"
#include "platform/RtlText.h"

namespace mission {

class GameTimer : public engine::Component {
public:
    engine::Ref<platform::RtlText> timerText;
    float elapsedTime = 0;
    bool isRunning = true;

    void on_start();
    void on_frame();
    void StartTimer() { isRunning = true; }
    void StopTimer() { isRunning = false; }
    // On a stopped timer the old text stays until it runs again.
    void ResetTimer() { elapsedTime = 0; }

    static void describe(engine::Describe<GameTimer>& d);
};

}  // namespace mission
