/*
 * Checks conversion between UTF-8 and UTF-32 in both directions: valid text survives the round
 * trip, and input without a valid counterpart becomes U+FFFD.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace {

using platform::text::utf32_to_utf8;
using platform::text::utf8_to_utf32;

TEST(Utf8, RoundTripsEveryEncodedLength) {
    // The fourth string needs two, three, four and four bytes, ending at the last code point
    // Unicode allows.
    const std::u32string texts[] = {U"", U"abc", U"سلام ۱۲۳ دنیا", U"\u00E9\u20AC\U0001F600\U0010FFFF", U"a\u200Cb\n"};
    for (const std::u32string& text : texts) EXPECT_EQ(utf8_to_utf32(utf32_to_utf8(text)), text);
    // Fixed bytes, because a round trip would still pass if both directions shared one mistake.
    EXPECT_EQ(utf32_to_utf8(U"\u0633\U0001F600"), "\xD8\xB3\xF0\x9F\x98\x80");
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"\xFF", U"\uFFFD"},
        {"a\x80" "b", U"a\uFFFDb"},                     // stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                  // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},        // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},        // UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE2\x82" "x", U"\uFFFDx"},                   // truncated: one replacement, next byte kept
        {"\xD8\xB3\xF0\x9F\x98", U"\u0633\uFFFD"},      // truncated at the end
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_utf32(c.bytes), c.expected) << c.bytes;
}

TEST(Utf8, UnencodableCodePointsBecomeReplacementCharacters) {
    // A lone surrogate and the first value past U+10FFFF; each turns into EF BF BD, the encoding
    // of U+FFFD.
    const std::u32string bad = {U'a', static_cast<char32_t>(0xD800), static_cast<char32_t>(0x110000)};
    EXPECT_EQ(utf32_to_utf8(bad), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
