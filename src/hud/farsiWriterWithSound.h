#pragma once
// Types the text its component holds, letter by letter with a typing sound: at start and
// on every StartTyping() (the tutorial's click lists call it). In real time by default, so
// it types on in a pause.
#include <optional>

#include "hud/typewriter.h"

namespace hud {

class farsiWriterWithSound : public Typewriter {
public:
    bool useRealtime = true;

    void on_start() { StartTyping(); }
    // A call during a run stops it and types again from the text the first run took, so the
    // partly typed text never becomes the text to type.
    void StartTyping();

    static void describe(engine::Describe<farsiWriterWithSound>& d) {
        describe_typewriter(d);
        d.field("useRealtime", &farsiWriterWithSound::useRealtime).op("StartTyping", &farsiWriterWithSound::StartTyping);
    }

private:
    std::optional<std::string> text_;  // taken when the first run began
    engine::RoutineHandle run_;
};

}  // namespace hud
