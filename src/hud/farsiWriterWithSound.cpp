#include "hud/farsiWriterWithSound.h"

namespace hud {

// Without a display text this returns before touching a current run; text_ is filled once and
// reused by later calls.
void farsiWriterWithSound::StartTyping() {
    platform::RtlText* shown = displayText.get();
    if (!shown) return;
    if (!text_) text_ = shown->text();
    if (run_) stop_routine(run_);
    prepare_source();
    run_ = start_routine(type(*text_, {useRealtime, 0, true}));
}

}  // namespace hud
