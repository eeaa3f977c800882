#pragma once
// Types the makers' message to the players ("about_us"), one sentence a line, silently.
#include "hud/typewriter.h"

namespace hud {

class farsiWriterWithSound3 : public Typewriter {
public:
    float newLineExtraDelay = 0.02f;  // seconds more after a line break

    static const char* const kMessage;

    void on_start();

    // Every sentence ends its line and no empty line remains: line ends unified, a line
    // break put after each full stop not already followed by one (blanks after the stop move
    // to the next line), repeated line breaks folded into one.
    static std::string AddSingleNewLineAfterDot(std::string text);

    static void describe(engine::Describe<farsiWriterWithSound3>& d) {
        describe_typewriter(d);
        d.field("newLineExtraDelay", &farsiWriterWithSound3::newLineExtraDelay);
    }
};

}  // namespace hud
