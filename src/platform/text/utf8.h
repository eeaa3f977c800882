#pragma once
#include <string>
#include <string_view>

namespace platform::text {

inline constexpr char32_t replacement_char = U'\uFFFD';

// Decodes UTF-8; each maximal invalid subsequence (stray continuation, overlong form,
// surrogate, value past U+10FFFF, truncated sequence) becomes one U+FFFD.
std::u32string utf8_to_utf32(std::string_view utf8);

// Encodes to UTF-8; surrogates and values past U+10FFFF become U+FFFD.
std::string utf32_to_utf8(std::u32string_view utf32);

}  // namespace platform::text
