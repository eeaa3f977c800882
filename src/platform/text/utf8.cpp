/*
 * Converts between UTF-8 bytes and code points without rejecting bad input: whatever cannot be
 * converted becomes replacement_char. Decoding takes the sequence length and the allowed second
 * byte from the lead byte, then gathers six bits from each following byte.
 */
#include "platform/text/utf8.h"

#include <cstdint>

namespace platform::text {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Sequence length for a lead byte and the range its first continuation byte must lie in
// (narrower than 80..BF for leads that would otherwise allow overlong forms, surrogates or
// values past U+10FFFF). Length 0: not a lead byte.
struct Lead {
    int length;
    unsigned char second_min, second_max;
};

Lead classify(unsigned char b) {
    // C0 and C1 could only start overlong forms, so they fall through to length 0. ED must be
    // tested before the wider E1..EF range, which contains it.
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::u32string utf8_to_utf32(std::string_view utf8) {
    std::u32string out;
    // Enough for any input, as each code point pushed uses up at least one byte.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const Lead kind = classify(lead);
        if (kind.length == 0) {
            out.push_back(replacement_char);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: for length 3 the mask is 0x0F, so E2 82 AC starts at
        // 2, becomes 0x82 and ends as 0x20AC.
        char32_t value = lead & (0xFF >> (kind.length + 1));
        size_t used = 1;
        for (; used < static_cast<size_t>(kind.length) && i + used < utf8.size(); ++used) {
            const auto byte = static_cast<unsigned char>(utf8[i + used]);
            const bool ok = used == 1 ? byte >= kind.second_min && byte <= kind.second_max
                                      : is_continuation(byte);
            if (!ok) break;
            value = (value << 6) | (byte & 0x3F);
        }
        // A broken sequence is replaced as a whole; the byte that broke it is read again.
        out.push_back(used == static_cast<size_t>(kind.length) ? value : replacement_char);
        // used is at least 1, so the loop advances. In ED A0 80, A0 is refused as second byte, and
        // each of the three bytes ends up as its own U+FFFD.
        i += used;
    }
    return out;
}

std::string utf32_to_utf8(std::u32string_view utf32) {
    std::string out;
    out.reserve(utf32.size());
    for (char32_t c : utf32) {
        // Done before the length is chosen, so a replaced value is written as three bytes.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = replacement_char;
        const auto u = static_cast<uint32_t>(c);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (u >> 18)));
            out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace platform::text
