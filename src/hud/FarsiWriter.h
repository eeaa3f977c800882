#pragma once
// Shows its label's Persian text in display form once, at start: joined letters in the
// order a left-to-right drawer needs, for a plain text label that neither joins nor
// reorders. A right-to-left text component shapes by itself and is left as it is.
#include <string>

#include "engine/describe.h"

namespace hud {

class FarsiWriter : public engine::Component {
public:
    // Working copies: the label's text, its code points and the converted text.
    std::string str;
    std::u32string charArray;
    std::string result;
    int i = 0;  // not used

    void on_start();
    static void describe(engine::Describe<FarsiWriter>& d) {
        d.field("str", &FarsiWriter::str).field("result", &FarsiWriter::result).field("i", &FarsiWriter::i);
    }
};

}  // namespace hud
