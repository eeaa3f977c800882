#include "platform/RtlText.h"

#include "platform/parse_int.h"

namespace platform {

void RtlText::set_text(std::string_view s) {
    if (text_ == s) return;
    text_.assign(s);
    ++revision_;
}

void RtlText::set_number(int n) { set_text(std::to_string(n)); }

std::optional<int> RtlText::value() const { return parse_int(text_); }

void RtlText::describe(engine::Describe<RtlText>& d) {
    d.field("text", &RtlText::text_)
        .field("color", &RtlText::color)
        .field("font_size", &RtlText::font_size)
        .field("alignment", &RtlText::alignment);
}

}  // namespace platform
