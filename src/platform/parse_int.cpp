#include "platform/parse_int.h"

#include <climits>
#include <cstddef>

namespace platform {
namespace {

// The digit starting at s[i] and its length in bytes; length 0 when there is none.
// U+06F0..U+06F9 are DB B0..DB B9 in UTF-8, U+0660..U+0669 are D9 A0..D9 A9.
struct Digit {
    int value = 0;
    size_t length = 0;
};

Digit digit_at(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') return {c - '0', 1};
    if (i + 1 < s.size()) {
        unsigned char d = static_cast<unsigned char>(s[i + 1]);
        if (c == 0xDB && d >= 0xB0 && d <= 0xB9) return {d - 0xB0, 2};
        if (c == 0xD9 && d >= 0xA0 && d <= 0xA9) return {d - 0xA0, 2};
    }
    return {};
}

// Reads digits from s[i] on; stops at the first non-digit. Accumulates toward the
// sign's side so INT_MIN fits without overflow.
struct Run {
    std::optional<int> value;
    size_t end = 0;
    bool any = false;
};

Run read_digits(std::string_view s, size_t i, bool negative) {
    Run run;
    long long acc = 0;
    bool overflow = false;
    while (i < s.size()) {
        Digit d = digit_at(s, i);
        if (d.length == 0) break;
        run.any = true;
        if (!overflow) {
            acc = acc * 10 + d.value;
            if (acc > static_cast<long long>(INT_MAX) + (negative ? 1 : 0)) overflow = true;
        }
        i += d.length;
    }
    run.end = i;
    if (run.any && !overflow) run.value = static_cast<int>(negative ? -acc : acc);
    return run;
}

}  // namespace

std::optional<int> parse_int(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    Run run = read_digits(text, i, negative);
    if (!run.any || run.end != text.size()) return std::nullopt;
    return run.value;
}

std::optional<int> first_int_in(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (digit_at(text, i).length != 0) return read_digits(text, i, false).value;
    return std::nullopt;
}

}  // namespace platform
