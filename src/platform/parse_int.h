#pragma once
// Counters the player sees live in text widgets; this is the one way they are read back.
#include <optional>
#include <string_view>

namespace platform {

// A base-10 integer: an optional sign, then ASCII, Persian (۰-۹) or Arabic-Indic (٠-٩)
// digits and nothing else. Empty text, spaces, other characters and values outside
// 32 bits give nothing, never an invented 0.
std::optional<int> parse_int(std::string_view text);

// The first run of digits (same digit sets, no sign) anywhere in the text, as in
// "50 عدد"; nothing when there is none or it does not fit in 32 bits.
std::optional<int> first_int_in(std::string_view text);

}  // namespace platform
