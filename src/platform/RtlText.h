#pragma once
// Right-to-left text: holds the logical string exactly as set; the renderer shapes and
// reorders it through platform::text when it draws. Numbers shown in it are read back
// with value().
#include <optional>
#include <string>
#include <string_view>

#include "engine/describe.h"

namespace platform {

class RtlText : public engine::Component {
public:
    enum Alignment { Right = 0, Center = 1, Left = 2 };  // right is natural for Persian

    engine::Color color{1, 1, 1, 1};
    float font_size = 32;
    int alignment = Right;

    const std::string& text() const { return text_; }
    void set_text(std::string_view s);
    void set_number(int n);
    // The shown text as an integer, or nothing when it is not one.
    std::optional<int> value() const;
    // Bumped on every change, so the renderer re-shapes only when something changed.
    unsigned revision() const { return revision_; }

    static void describe(engine::Describe<RtlText>& d);

private:
    std::string text_;  // "text" in scene files
    unsigned revision_ = 0;
};

}  // namespace platform
