/*
 * Adds up frame time while running and writes it as minutes and seconds to the text component on
 * its own object. A missing text does not stop the count.
 */
#include "mission/GameTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/world.h"
#include "shared/counter_text.h"

namespace mission {

void GameTimer::on_start() { timerText = get_component<platform::RtlText>(); }

void GameTimer::on_frame() {
    if (!isRunning) return;
    elapsedTime += world().time().delta();
    // 125.7 s gives 2 minutes and 5 seconds, shown as "02:05".
    const int minutes = shared::to_int_clamped(std::floor(elapsedTime / 60.0));
    const int seconds = shared::to_int_clamped(std::floor(std::fmod(static_cast<double>(elapsedTime), 60.0)));
    char shown[32];
    // Two digits are a minimum: 6005 s shows "100:05", and the buffer has room for two full ints.
    std::snprintf(shown, sizeof shown, "%02d:%02d", minutes, seconds);
    if (platform::RtlText* t = timerText.get()) t->set_text(shown);
}

void GameTimer::describe(engine::Describe<GameTimer>& d) {
    d.field("timerText", &GameTimer::timerText)
        .field("elapsedTime", &GameTimer::elapsedTime)
        .field("isRunning", &GameTimer::isRunning)
        .op("StartTimer", &GameTimer::StartTimer)
        .op("StopTimer", &GameTimer::StopTimer)
        .op("ResetTimer", &GameTimer::ResetTimer);
}

}  // namespace mission
