/*
 * Works out which way each part of a text runs and where it lands on screen, with FriBidi
 * supplying the character classes and level rules. Levels are resolved for a whole paragraph
 * first; the trailing blanks of a line can then be reset, and the levels finally become a
 * left-to-right order. Even levels run left to right, odd ones right to left.
 */
#include "platform/text/bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <stdexcept>

namespace platform::text {

uint8_t resolve_levels(std::span<const uint32_t> text, Direction base, std::vector<uint8_t>& levels) {
    // Scratch kept per thread so shaping a line of known length allocates nothing.
    thread_local std::vector<FriBidiCharType> types;
    thread_local std::vector<FriBidiBracketType> brackets;
    thread_local std::vector<FriBidiLevel> raw;
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    types.resize(text.size());
    brackets.resize(text.size());
    raw.resize(text.size());
    levels.resize(text.size());

    FriBidiParType direction = base == Direction::LeftToRight   ? FRIBIDI_PAR_LTR
                               : base == Direction::RightToLeft ? FRIBIDI_PAR_RTL
                                                                : FRIBIDI_PAR_ON;
    if (text.empty()) return direction == FRIBIDI_PAR_RTL ? 1 : 0;

    fribidi_get_bidi_types(text.data(), n, types.data());
    fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
    // FriBidi returns the highest level plus one, so 0 means failure. It also replaces a neutral
    // direction with the resolved one, which the return value below needs for Auto.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, raw.data()) == 0)
        throw std::runtime_error("text: bidi level resolution failed");
    for (size_t i = 0; i < text.size(); ++i) levels[i] = static_cast<uint8_t>(raw[i]);
    return FRIBIDI_IS_RTL(direction) ? 1 : 0;
}

Direction first_strong_direction(std::span<const uint32_t> text) {
    for (const uint32_t c : text) {
        const FriBidiCharType t = fribidi_get_bidi_type(c);
        if (t == FRIBIDI_TYPE_LTR) return Direction::LeftToRight;
        // Arabic letters have a class of their own, AL, apart from the RTL class of Hebrew.
        if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) return Direction::RightToLeft;
    }
    return Direction::Auto;
}

void reset_line_end(std::span<const uint32_t> line, std::span<uint8_t> levels, uint8_t paragraph_level) {
    for (size_t i = std::min(line.size(), levels.size()); i > 0; --i) {
        if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(fribidi_get_bidi_type(line[i - 1]))) break;
        levels[i - 1] = paragraph_level;
    }
}

void visual_order(std::span<const uint8_t> levels, std::vector<uint32_t>& order) {
    order.resize(levels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    if (levels.empty()) return;

    const uint8_t highest = *std::max_element(levels.begin(), levels.end());
    uint8_t lowest_odd = *std::min_element(levels.begin(), levels.end());
    // Raises an even minimum to the next odd level (0 to 1, 2 to 3). Being at least 1, it also
    // ends the unsigned countdown below.
    lowest_odd = static_cast<uint8_t>(lowest_odd | 1);
    // Levels 0 1 2 2 1 give 0 1 3 2 4 after the pass for 2, and 0 4 2 3 1 after the pass for 1.
    for (unsigned level = highest; level >= lowest_odd; --level) {
        size_t i = 0;
        while (i < order.size()) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < order.size() && levels[order[end]] >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
}

uint32_t mirrored(uint32_t c) {
    FriBidiChar out = c;
    return fribidi_get_mirror_char(c, &out) ? out : c;
}

}  // namespace platform::text
