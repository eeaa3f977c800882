#pragma once
// Types a stage's text (set per scene) once at start, with a longer pause after each line.
#include "hud/typewriter.h"

namespace hud {

class farsiWriterWithSound2 : public Typewriter {
public:
    std::string stageText;
    float newLineExtraDelay = 0.02f;  // seconds more after a line break

    void on_start() {
        prepare_source();
        start_routine(type(unify_line_ends(stageText), {true, newLineExtraDelay, true}));
    }

    static void describe(engine::Describe<farsiWriterWithSound2>& d) {
        describe_typewriter(d);
        d.field("stageText", &farsiWriterWithSound2::stageText)
            .field("newLineExtraDelay", &farsiWriterWithSound2::newLineExtraDelay);
    }
};

}  // namespace hud
