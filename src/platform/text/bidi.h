#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Thin layer over FriBidi shared by the shaper and the Persian converter. Text is passed
// as 32-bit code points (the libraries' own character type).
namespace platform::text {

enum class Direction { Auto, LeftToRight, RightToLeft };

// Resolves the embedding level of every code point of one paragraph (levels[i] for
// text[i]). Auto takes the direction of the first strong letter, left to right if none.
// Returns the paragraph level: 0 left to right, 1 right to left.
uint8_t resolve_levels(std::span<const uint32_t> text, Direction base, std::vector<uint8_t>& levels);

// The direction of the first strong letter (what Auto resolves to), or Auto if there is none.
Direction first_strong_direction(std::span<const uint32_t> text);

// Whitespace at the end of a line takes the paragraph level, so a wrapped line's trailing
// spaces never land in the middle of it.
void reset_line_end(std::span<const uint32_t> line, std::span<uint8_t> levels, uint8_t paragraph_level);

// Screen order, left to right, of items (code points or runs) with these levels: every
// maximal sequence at level >= k is reversed, for k from the highest level down to the
// lowest odd one. `order` receives item indices.
void visual_order(std::span<const uint8_t> levels, std::vector<uint32_t>& order);

// The mirrored form of a bracket-like character ('(' for ')'), or the character itself.
uint32_t mirrored(uint32_t c);

}  // namespace platform::text
