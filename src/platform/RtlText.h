#pragma once
// Right-to-left text: a canvas text that holds the logical string exactly as set; the
// renderer shapes and reorders it through platform::text when it draws. Numbers shown
// in it are read back with value().
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/graphics.h"

namespace platform {

class RtlText : public engine::Text {
public:
    RtlText();

    // The base's `text` holds the string; it is written through set_text so that
    // revision() follows it.
    const std::string& text() const { return Text::text; }
    void set_text(std::string_view s);
    void set_number(int n);
    // For click lists and messages; goes through set_text so revision() follows.
    void SetText(std::string s) { set_text(s); }
    // The shown text as an integer, or nothing when it is not one.
    std::optional<int> value() const;
    // Bumped on every change made through set_text.
    unsigned revision() const { return revision_; }

    static void describe(engine::Describe<RtlText>& d);

private:
    unsigned revision_ = 0;
};

}  // namespace platform
