/*
 * Keeps the string and its revision number in step by sending set_number and SetText through
 * set_text. value() goes the other way and parses the string each time, so no separate number can
 * drift from what is shown.
 */
#include "platform/RtlText.h"

#include "platform/parse_int.h"

namespace platform {

RtlText::RtlText() {
    right_to_left_ = true;
    font_size = 32;
    // Right is natural for Persian; most labels fill the button they sit on.
    alignment = engine::TextAnchor::MiddleRight;
}

void RtlText::set_text(std::string_view s) {
    // Writing the same string again leaves the revision alone, so a counter refreshed with an
    // unchanged number does not look changed.
    if (Text::text == s) return;
    Text::text.assign(s);
    ++revision_;
}

void RtlText::set_number(int n) { set_text(std::to_string(n)); }

// After set_number(42) this gives 42; a label holding words gives nothing.
std::optional<int> RtlText::value() const { return parse_int(Text::text); }

void RtlText::describe(engine::Describe<RtlText>& d) {
    describe_graphic(d);
    d.field("text", &engine::Text::text)
        .field("font_size", &engine::Text::font_size)
        .field("alignment", &engine::Text::alignment)
        .field("horizontal_overflow", &engine::Text::horizontal_overflow)
        .field("vertical_overflow", &engine::Text::vertical_overflow)
        .field("best_fit", &engine::Text::best_fit)
        .field("min_size", &engine::Text::min_size)
        .field("max_size", &engine::Text::max_size)
        .op("SetText", &RtlText::SetText);
}

}  // namespace platform
